// quorlin-office-keeper <office pid> <pipe name> <profile folder>
//
// Started beside every office of ours, in a session of its own, so that it
// lives on whatever happens to the program. File descriptor 3 is its line to
// the program: "T" says the office now shows the teacher a document of
// theirs. When the line closes (the program ended, was killed, or let go):
// an office that is not the teacher's is killed; the teacher's one runs on
// and is ended once its last document is closed. Whenever the office ends,
// its profile folder and sockets are removed. File descriptor 4 it only
// holds: its closing tells the program that the keeper has ended.
#include <com/sun/star/lang/DisposedException.hpp>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/files/ProcessRuns.h"
#include "platform/office/OfficeLeftovers.h"
#include "platform/office/OfficePipe.h"

using namespace quorlin::office;

namespace {

constexpr int kControlFd = 3;

void killOffice(pid_t office, const QString& profile) {
  // Only while the id still names our office: it may have been reused.
  if (officeRunsOn(office, profile)) ::kill(-office, SIGKILL);
}

bool waitEnd(pid_t office, const QString& profile, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (officeRunsOn(office, profile)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// The teacher closed the last document: the office is asked to end (no
// document is left to ask about), and killed when it does not.
void endOffice(pid_t office, const QString& profile, RemoteOffice& remote) {
  try {
    remote.desktop->terminate();
  } catch (...) {
  }
  if (!waitEnd(office, profile, 10000)) killOffice(office, profile);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  ::signal(SIGPIPE, SIG_IGN);
  const pid_t office = static_cast<pid_t>(std::atol(argv[1]));
  const QString pipe = QString::fromLocal8Bit(argv[2]);
  const QString profile = QString::fromLocal8Bit(argv[3]);
  if (office <= 0 || profile.isEmpty()) return 2;

  // The office may not have replaced our fork of the program yet.
  const auto started = std::chrono::steady_clock::now();
  while (quorlin::files::processRuns(office) && !officeRunsOn(office, profile) &&
         std::chrono::steady_clock::now() - started < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

  bool teachers = false;
  bool lineOpen = true;
  std::optional<RemoteOffice> remote;
  int emptyChecks = 0;
  auto nextCheck = std::chrono::steady_clock::now();
  while (officeRunsOn(office, profile)) {
    if (lineOpen) {
      pollfd p{kControlFd, POLLIN, 0};
      if (::poll(&p, 1, 200) > 0) {
        char c = 0;
        if (::read(kControlFd, &c, 1) == 1) {
          if (c == 'T') teachers = true;
          continue;
        }
        lineOpen = false;
        ::close(kControlFd);
        if (!teachers) {
          killOffice(office, profile);
          break;
        }
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!teachers || std::chrono::steady_clock::now() < nextCheck) continue;
    nextCheck = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    if (!remote) remote = connectToOffice(pipe);
    if (!remote) continue;
    const int documents = openDocumentCount(*remote);
    if (documents < 0) {
      remote.reset();  // asked again over a new connection
      continue;
    }
    // Twice in a row, so that a document being replaced is not taken for none.
    emptyChecks = documents == 0 ? emptyChecks + 1 : 0;
    if (emptyChecks >= 2) {
      endOffice(office, profile, *remote);
      break;
    }
  }
  if (remote) {
    try {
      remote->bridge->dispose();
    } catch (...) {
    }
    remote.reset();
  }
  waitEnd(office, profile, 10000);
  removeOfficeFiles(profile, pipe);
  return 0;
}
