#include "bank/QuestionRules.h"

#include "bank/BankLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/table/Conditions.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

namespace quorlin::bank {
namespace {

bool isGbkLead(char c) {
  auto u = static_cast<unsigned char>(c);
  return u >= 0x81 && u <= 0xFE;
}

// Drops a lead byte left at the end without its second byte (a text that
// ends inside a character).
QByteArray dropLoneLeadByte(const QByteArray& gbk) {
  int i = 0;
  while (i < gbk.size()) {
    if (isGbkLead(gbk[i])) {
      if (i + 1 >= gbk.size()) return gbk.left(i);
      i += 2;
    } else {
      ++i;
    }
  }
  return gbk;
}

}  // namespace

QString removeSpaces(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar ch : text)
    if (ch != QLatin1Char(' ') && ch != QChar(0x3000)) out.append(ch);
  return out;
}

QString previewOfGbkText(const QByteArray& gbk) {
  QByteArray cut = dropLoneLeadByte(text::cutGbkBytes(gbk, kPreviewBytes));
  return removeSpaces(text::fromGbk(cut));
}

QString questionPreview() {
  // One byte more than the preview holds, so that a character straddling
  // the cut is seen whole and left out.
  return previewOfGbkText(files::readBytes(programFile(kScratchTextName), kPreviewBytes + 1));
}

int difficultyValue(const QString& label) {
  if (label.isEmpty()) return 0;
  QChar first = label.at(0);
  if (first >= QLatin1Char('0') && first <= QLatin1Char('9')) return first.unicode() - '0';
  return 0;
}

table::ConditionRoutine isDuplicateQuestion(const QString& preview, const QString& knowledgePoint) {
  return table::allOf({table::textEquals(kPreview, preview),
                       table::textEquals(kKnowledgePoint, knowledgePoint)});
}

qint64 nextQuestionNumber(const QString& subjectConfigPath) {
  return text::readWholeNumber(ini::readValue(subjectConfigPath, kNumberSection, kNumberKey)) + 1;
}

qint64 firstFreeQuestionNumber(const QString& questionFolder, qint64 from) {
  qint64 n = from;
  while (files::exists(documentPath(questionFolder, documentName(n)))) ++n;
  return n;
}

bool storeQuestionNumber(const QString& subjectConfigPath, qint64 number) {
  return ini::writeValue(subjectConfigPath, kNumberSection, kNumberKey, QString::number(number));
}

}  // namespace quorlin::bank
