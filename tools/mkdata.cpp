// Writes the files the program ships with:
//   mkdata ini <utf-8 source> <target>     the INI file in GBK
//   mkdata temp-edb <target>               the empty draw table
//   mkdata user-edb <target> <name> <password>
//                                          the user table with one account
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <filesystem>

#include "app/Passwords.h"
#include "app/UserAccounts.h"
#include "platform/table/TableEngine.h"
#include "platform/text/Gbk.h"

namespace {

int writeIni(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return 1;
  QString text = QString::fromUtf8(in.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return 1;
  out.write(quorlin::text::toGbk(text));
  return out.commit() ? 0 : 1;
}

// Built beside the target and renamed over it, so a target that exists is
// replaced whole.
int writeDrawTable(const QString& target) {
  using namespace quorlin::table;
  const QString scratch = QFileInfo(target).absolutePath() + QStringLiteral("/.temp-edb-new.edb");
  QFile::remove(scratch);
  if (!TableEngine::createTable(scratch, {{QStringLiteral("选中"), kLogical, 0}, {QStringLiteral("题目"), kText, 20}}))
    return 1;
  QFile::remove(target + QStringLiteral("-wal"));
  QFile::remove(target + QStringLiteral("-shm"));
  if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData()) != 0) {
    QFile::remove(scratch);
    return 1;
  }
  return 0;
}

// Built beside the target and moved into place whole.
int writeUserTable(const QString& target, const QString& name, const QString& password) {
  namespace users = quorlin::app::users;
  using quorlin::table::Value;
  const std::optional<QString> hash = quorlin::app::passwords::hash(password);
  if (!hash) return 1;
  const QString scratch = target + QStringLiteral(".part.edb");
  std::error_code ec;
  std::filesystem::remove(scratch.toStdString(), ec);
  if (!quorlin::table::TableEngine::createTable(scratch, users::userTableFields())) return 1;
  {
    quorlin::table::TableEngine engine;
    if (!engine.openTable(scratch)) return 1;
    // Not remembered: the first login asks for the password.
    if (!engine.appendRecord({Value(name), Value(*hash), Value(0)})) return 1;
    engine.closeAllTables();
  }
  QFile::remove(target + QStringLiteral("-wal"));
  QFile::remove(target + QStringLiteral("-shm"));
  std::filesystem::rename(scratch.toStdString(), target.toStdString(), ec);
  return ec ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == QStringLiteral("ini")) return writeIni(args[2], args[3]);
  if (args.size() == 3 && args[1] == QStringLiteral("temp-edb")) return writeDrawTable(args[2]);
  if (args.size() == 5 && args[1] == QStringLiteral("user-edb")) return writeUserTable(args[2], args[3], args[4]);
  std::fprintf(stderr,
               "usage: quorlin-mkdata ini <source> <target>\n"
               "       quorlin-mkdata temp-edb <target>\n"
               "       quorlin-mkdata user-edb <target> <name> <password>\n");
  return 2;
}
