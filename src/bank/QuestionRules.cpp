/*
 * Derives a question's preview from the scratch text file, its difficulty digit, the duplicate
 * condition, and its number from the subject's INI file and the question folder.
 */
#include "bank/QuestionRules.h"

#include "bank/BankLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/table/Conditions.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

namespace quorlin::bank {

QString removeSpaces(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar ch : text)
    if (ch != QLatin1Char(' ') && ch != QChar(0x3000)) out.append(ch);
  return out;
}

QString previewOfGbkText(const QByteArray& gbk) {
  // Cutting comes before decoding and space removal, so once spaces are gone a preview can hold
  // fewer than 100 bytes' worth of text.
  return removeSpaces(text::fromGbk(text::cutGbkBytes(gbk, kPreviewBytes)));
}

QString questionPreview() {
  // Past the preview by the longest character, so that one straddling the
  // cut is seen whole and left out.
  return previewOfGbkText(files::readBytes(programFile(kScratchTextName), kPreviewBytes + 3));
}

int difficultyValue(const QString& label) {
  if (label.isEmpty()) return 0;
  QChar first = label.at(0);
  // Only ASCII digits count: a label starting with 7 gives 7, while a full-width digit or a letter
  // gives 0.
  if (first >= QLatin1Char('0') && first <= QLatin1Char('9')) return first.unicode() - '0';
  return 0;
}

table::ConditionRoutine isDuplicateQuestion(const QString& preview, const QString& knowledgePoint) {
  return table::allOf({table::textEquals(kPreview, preview),
                       table::textEquals(kKnowledgePoint, knowledgePoint)});
}

qint64 nextQuestionNumber(const QString& subjectConfigPath) {
  // A missing or empty value reads 0, so the first question of a subject gets 1.
  return text::readWholeNumber(ini::readValue(subjectConfigPath, kNumberSection, kNumberKey)) + 1;
}

qint64 firstFreeQuestionNumber(const QString& questionFolder, qint64 from) {
  qint64 n = from;
  while (files::isTaken(documentPath(questionFolder, documentName(n)))) ++n;
  return n;
}

bool storeQuestionNumber(const QString& subjectConfigPath, qint64 number) {
  return ini::writeValue(subjectConfigPath, kNumberSection, kNumberKey, QString::number(number));
}

}  // namespace quorlin::bank
