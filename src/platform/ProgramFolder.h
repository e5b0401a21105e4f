#pragma once
// The program folder: where the program's own files live (配置文件.ini,
// user.edb, temp.edb, opendoc.dot, help.doc and the scratch files).
//   1. $QUORLIN_HOME when it is set;
//   2. otherwise the executable's folder when it holds 配置文件.ini
//      (a build tree or a portable copy);
//   3. otherwise $XDG_DATA_HOME/quorlin (~/.local/share/quorlin), filled on
//      first use from the installed defaults.
#include <QString>

namespace quorlin {

QString programFolder();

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

// Copies the shipped files found in `from` (tables, INI files, the template
// and the help document) into the folder `to`, keeping any file `to`
// already holds. Used for a new per-user folder and for scratch folders of
// tests and benchmarks.
void copyShippedFiles(const QString& from, const QString& to);

// Forgets the folder found earlier (tests change QUORLIN_HOME between cases).
void resetProgramFolder();

}  // namespace quorlin
