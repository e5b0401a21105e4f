/*
 * Reads and writes the 题号 and 题型 settings of a subject's INI file, and the current bank and
 * subject in the program's INI file, through the ini helpers.
 */
#include "bank/SubjectConfig.h"

#include "bank/BankLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Numbers.h"

namespace quorlin::bank {

qint64 readLastQuestionNumber(const QString& subjectConfig) {
  return text::readWholeNumber(ini::readValue(subjectConfig, kNumberSection, kNumberKey));
}

bool writeLastQuestionNumber(const QString& subjectConfig, qint64 number) {
  return ini::writeValue(subjectConfig, kNumberSection, kNumberKey, QString::number(number));
}

QStringList readQuestionTypes(const QString& subjectConfig) {
  return ini::readNumberedList(subjectConfig, kTypeSection, kTypeCountKey, kTypeSection);
}

bool writeQuestionTypes(const QString& subjectConfig, const QStringList& types, bool replace) {
  bool ok = true;
  if (replace) ok = ini::deleteSection(subjectConfig, kTypeSection);
  // Keys are the section name plus a 1-based index: types {A, B} give 题型1=A, 题型2=B, then 题型数=2.
  // The loop stops at the first failed write.
  for (int k = 1; ok && k <= types.size(); ++k)
    ok = ini::writeValue(subjectConfig, kTypeSection, kTypeSection + QString::number(k),
                         types[k - 1]);
  // The count goes last and is never written after a failed name write.
  return ok && ini::writeValue(subjectConfig, kTypeSection, kTypeCountKey,
                               QString::number(types.size()));
}

bool writeCurrentBankDir(const QString& bankDir) {
  // The key has the same name as its section.
  return ini::writeValue(programFile(kAppConfigName), kCurrentBankSection, kCurrentBankSection,
                         bankDir);
}

bool writeCurrentSubjectPath(const QString& subjectPath) {
  return ini::writeValue(programFile(kAppConfigName), kCurrentSubjectSection,
                         kCurrentSubjectSection, subjectPath);
}

}  // namespace quorlin::bank
