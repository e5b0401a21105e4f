#pragma once
// A benchmark runs on a program folder of its own, filled from the shipped
// files beside it, so that it never touches the teacher's.
#include <QCoreApplication>
#include <QDir>
#include <QString>

#include "platform/ProgramFolder.h"

namespace quorlin::bench {

// Makes "<root>/program" the program folder and returns its path.
inline QString useScratchProgramFolder(const QString& root) {
  const QString program = root + QStringLiteral("/program");
  QDir().mkpath(program);
  copyShippedFiles(QCoreApplication::applicationDirPath(), program);
  qputenv("QUORLIN_HOME", program.toUtf8());
  resetProgramFolder();
  return program;
}

}  // namespace quorlin::bench
