// The cost of a password check at login (target: well under a second) and
// of hashing a password when a user is added or modified.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Passwords.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  using quorlin::app::passwords::hash;
  using quorlin::app::passwords::verify;
  constexpr int kRounds = 10;
  std::vector<qint64> hashMs, verifyMs;
  QElapsedTimer t;
  for (int i = 0; i < kRounds; ++i) {
    t.start();
    const auto h = hash(QStringLiteral("教师的口令-%1").arg(i));
    hashMs.push_back(t.elapsed());
    if (!h) return 1;
    t.start();
    if (!verify(*h, QStringLiteral("教师的口令-%1").arg(i))) return 1;
    verifyMs.push_back(t.elapsed());
  }
  auto report = [](const char* what, std::vector<qint64> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-8s median %lld ms, worst %lld ms over %zu rounds\n", what,
                static_cast<long long>(ms[ms.size() / 2]), static_cast<long long>(ms.back()), ms.size());
  };
  report("hash", hashMs);
  report("verify", verifyMs);
  return verifyMs.back() < 1000 ? 0 : 1;
}
