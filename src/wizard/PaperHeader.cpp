/*
 * Writes the paper header fields, as text, into one section of the program folder's configuration
 * file and reads them back from there. The source flag is stored as 真 or 假.
 */
#include "wizard/PaperHeader.h"

#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"

namespace quorlin::wizard {
namespace {

const QString kSection = QStringLiteral("卷头信息");
const QString kSchool = QStringLiteral("学校");
const QString kTerm = QStringLiteral("学期");
const QString kGrade = QStringLiteral("年级");
const QString kExamType = QStringLiteral("考试类型");
const QString kSetter = QStringLiteral("命题人");
const QString kShowSource = QStringLiteral("显示来源");
const QString kTrue = QStringLiteral("真");
const QString kFalse = QStringLiteral("假");

}  // namespace

bool savePaperHeader(const PaperHeader& header) {
  const QString path = programFile(kAppConfigName);
  bool ok = ini::writeValue(path, kSection, kSchool, header.school);
  // Each value is written even after an earlier write failed; the result is true only if all six
  // writes succeeded.
  ok = ini::writeValue(path, kSection, kTerm, header.term) && ok;
  ok = ini::writeValue(path, kSection, kGrade, header.grade) && ok;
  ok = ini::writeValue(path, kSection, kExamType, header.examType) && ok;
  ok = ini::writeValue(path, kSection, kSetter, header.setter) && ok;
  ok = ini::writeValue(path, kSection, kShowSource, header.showSource ? kTrue : kFalse) && ok;
  return ok;
}

PaperHeader readPaperHeader() {
  const QString path = programFile(kAppConfigName);
  PaperHeader h;
  h.school = ini::readValue(path, kSection, kSchool);
  h.term = ini::readValue(path, kSection, kTerm);
  h.grade = ini::readValue(path, kSection, kGrade);
  h.examType = ini::readValue(path, kSection, kExamType);
  h.setter = ini::readValue(path, kSection, kSetter);
  // Any stored text other than 真 reads as false, so an absent or altered value turns the source
  // display off.
  h.showSource = ini::readValue(path, kSection, kShowSource) == kTrue;
  return h;
}

}  // namespace quorlin::wizard
