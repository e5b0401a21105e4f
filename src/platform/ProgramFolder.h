#pragma once
// The program folder: where the program's own files live (配置文件.ini,
// user.edb, temp.edb, opendoc.dot, help.doc and the scratch files).
//   1. $QUORLIN_HOME when it is set;
//   2. otherwise the per-user folder $XDG_DATA_HOME/quorlin
//      (~/.local/share/quorlin). The shipped files it lacks are copied in
//      from the defaults: the executable's folder when it holds them (a build
//      tree, whose build writes them anew), else the installed defaults.
//      A file the folder holds is never replaced, so neither a build nor an
//      update touches the teacher's users and settings.
#include <QString>

namespace quorlin {

QString programFolder();

// The program folder of a program started from `executableFolder`, found as
// above and filled from the defaults.
QString findProgramFolder(const QString& executableFolder);

// The program folder joined with a file name: programFile("配置文件.ini").
QString programFile(const QString& name);

// Names of the shipped and scratch files.
inline const QString kAppConfigName = QStringLiteral("配置文件.ini");
inline const QString kUserTableName = QStringLiteral("user.edb");
inline const QString kDrawTableName = QStringLiteral("temp.edb");
inline const QString kTemplateName = QStringLiteral("opendoc.dot");
inline const QString kHelpName = QStringLiteral("help.doc");
inline const QString kScratchDocName = QStringLiteral("temp.doc");
inline const QString kScratchTextName = QStringLiteral("temp.txt");

// Copies the shipped files found in `from` (配置文件.ini, user.edb, temp.edb,
// opendoc.dot, help.doc) into the folder `to`, keeping any file `to` already
// holds. Used for the per-user folder and for scratch folders of tests and
// benchmarks.
void copyShippedFiles(const QString& from, const QString& to);

// Forgets the folder found earlier (tests change QUORLIN_HOME between cases).
void resetProgramFolder();

}  // namespace quorlin
