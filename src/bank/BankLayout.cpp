/*
 * Derives every file name a subject uses from its path, and holds the fixed field layouts of its
 * three tables. Names are built by plain concatenation, so S = /b/数学 gives /b/数学.edb, /b/数学目录.edb,
 * /b/数学试卷夹.edb and /b/数学.ini. The layout checks compare field names and kinds in order but not
 * widths.
 */
#include "bank/BankLayout.h"

#include "platform/RunState.h"
#include "platform/ini/IniFile.h"

namespace quorlin::bank {

using table::FieldDef;
using table::kInteger;
using table::kLogical;
using table::kText;

SubjectFiles filesFromSubjectPath(const QString& s) {
  // The braces fill SubjectFiles in member order: folder, question table, catalogue table,
  // paper-folder table, INI file.
  return {s, s + QStringLiteral(".edb"), s + QStringLiteral("目录.edb"),
          s + QStringLiteral("试卷夹.edb"), s + QStringLiteral(".ini")};
}

SubjectFiles filesFromBank(const QString& bankDir, const QString& subjectName) {
  return filesFromSubjectPath(bankDir + QLatin1Char('/') + subjectName);
}

QStringList subjectFileNames(const QString& subjectName) {
  const SubjectFiles f = filesFromSubjectPath(subjectName);
  // Built from the bare subject name, so these names are relative to the bank folder rather than
  // full paths.
  QStringList names{f.questionFolder, f.subjectConfig, ini::longestScratchName(f.subjectConfig)};
  for (const QString& table : {f.questionTable, f.catalogueTable, f.paperFolderTable})
    for (const char* side : {"", "-wal", "-shm", "-journal"}) names << table + QLatin1String(side);
  return names;
}

SubjectFiles currentSubjectFiles() { return filesFromSubjectPath(runState().currentSubjectPath); }

SubjectFiles currentBankSubjectFiles() {
  return filesFromBank(runState().currentBankDir, subjectName());
}

QString documentName(qint64 number) { return QString::number(number) + QStringLiteral(".doc"); }

QString documentPath(const QString& questionFolder, const QString& name) {
  return questionFolder + QLatin1Char('/') + name;
}

const std::vector<FieldDef>& questionTableFields() {
  // Built once on first use; the third value is a width, set for text fields and 0 for integer and
  // logical ones.
  static const std::vector<FieldDef> fields = {
      {kCourse, kText, 40},        {kChapter, kText, 40},   {kSection, kText, 40},
      {kKnowledgePoint, kText, 40}, {kDocument, kText, 10},  {kQuestionType, kText, 40},
      {kLevel, kText, 6},          {kDifficulty, kInteger, 0}, {kAddedBy, kText, 10},
      {kSource, kText, 40},        {kDrawCount, kInteger, 0}, {kPreview, kText, 100},
      {kChecked, kLogical, 0},
  };
  return fields;
}

const std::vector<FieldDef>& catalogueTableFields() {
  static const std::vector<FieldDef> fields = {
      {kParentIndex, kInteger, 0}, {kItemText, kText, 50}, {kImageIndex, kInteger, 0},
      {kSelectedImageIndex, kInteger, 0}, {kOwnIndex, kInteger, 0}, {kIndent, kInteger, 0},
  };
  return fields;
}

const std::vector<FieldDef>& paperFolderTableFields() {
  static const std::vector<FieldDef> fields = {
      {kParentIndex, kInteger, 0}, {kItemText, kText, 50}, {kImageIndex, kInteger, 0},
  };
  return fields;
}

namespace {
bool sameLayout(const std::vector<FieldDef>& fields, const std::vector<FieldDef>& expected) {
  if (fields.size() != expected.size()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Widths are not compared, so a table whose text fields differ only in length still matches.
    if (fields[i].name != expected[i].name || fields[i].type != expected[i].type) return false;
  }
  return true;
}
}  // namespace

bool hasQuestionTableLayout(const std::vector<FieldDef>& fields) {
  return sameLayout(fields, questionTableFields());
}

bool hasCatalogueTableLayout(const std::vector<FieldDef>& fields) {
  return sameLayout(fields, catalogueTableFields());
}

// Depths below 3 and above 6 have no question field and yield an empty string.
QString questionFieldForDepth(int depth) {
  switch (depth) {
    case 3: return kCourse;
    case 4: return kChapter;
    case 5: return kSection;
    case 6: return kKnowledgePoint;
    default: return QString();
  }
}

}  // namespace quorlin::bank
