#pragma once
// Where a subject's files live. A bank is a folder B; a subject of it is the
// folder S = B/<subject>, and beside that folder lie its question table
// S.edb, its catalogue table S目录.edb, its paper-folder table S试卷夹.edb and
// its INI file S.ini. Some windows name the files from B and the subject name
// instead; both forms name the same files when S lies directly in B.
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/table/TableEngine.h"

namespace quorlin::bank {

struct SubjectFiles {
  QString questionFolder;    // the question documents, n.doc
  QString questionTable;     // QuestionTable, with ".edb"
  QString catalogueTable;    // CatalogueTable, with ".edb"
  QString paperFolderTable;  // PaperFolderTable, with ".edb"
  QString subjectConfig;     // SubjectConfig (".ini")
};

// The files named from the subject path S.
SubjectFiles filesFromSubjectPath(const QString& subjectPath);
// The files named from the bank folder B and the subject name.
SubjectFiles filesFromBank(const QString& bankDir, const QString& subjectName);

// Every name a subject of this name puts into its bank folder: its folder,
// its tables with the journals SQLite keeps beside them, its INI file with
// the scratch name a write of it uses.
QStringList subjectFileNames(const QString& subjectName);

// The same two forms over the run-wide currentSubjectPath / currentBankDir.
SubjectFiles currentSubjectFiles();
SubjectFiles currentBankSubjectFiles();

// A question document's name and path: n + ".doc" in the subject folder.
QString documentName(qint64 number);
QString documentPath(const QString& questionFolder, const QString& name);

// QuestionTable / QuestionRecord, fields in order (numbers count from 1).
inline const QString kCourse = QStringLiteral("课程");            // 1
inline const QString kChapter = QStringLiteral("章");             // 2
inline const QString kSection = QStringLiteral("节");             // 3
inline const QString kKnowledgePoint = QStringLiteral("知识点");  // 4
inline const QString kDocument = QStringLiteral("题目");          // 5
inline const QString kQuestionType = QStringLiteral("题型");      // 6
inline const QString kLevel = QStringLiteral("适用级别");         // 7
inline const QString kDifficulty = QStringLiteral("难度");        // 8
inline const QString kAddedBy = QStringLiteral("添加人");         // 9
inline const QString kSource = QStringLiteral("来源");            // 10
inline const QString kDrawCount = QStringLiteral("次数");         // 11
inline const QString kPreview = QStringLiteral("预览");           // 12
inline const QString kChecked = QStringLiteral("选中");           // 13
constexpr int kQuestionFieldCount = 13;

// The text stored as 知识点 of a question filed under no knowledge point.
inline const QString kUndefinedKnowledgePoint = QStringLiteral("未定义知识点");

// CatalogueTable / CatalogueNode and PaperFolderTable / PaperFolderNode.
inline const QString kParentIndex = QStringLiteral("父项目索引");
inline const QString kItemText = QStringLiteral("项目文本");
inline const QString kImageIndex = QStringLiteral("图片索引");
inline const QString kSelectedImageIndex = QStringLiteral("打开图片索引");
inline const QString kOwnIndex = QStringLiteral("当前项目索引");
inline const QString kIndent = QStringLiteral("缩进值");

const std::vector<table::FieldDef>& questionTableFields();
const std::vector<table::FieldDef>& catalogueTableFields();
const std::vector<table::FieldDef>& paperFolderTableFields();

// True when the table open as current has exactly the fields of QuestionTable
// (names and kinds, in order).
bool hasQuestionTableLayout(const std::vector<table::FieldDef>& fields);
// The same for CatalogueTable.
bool hasCatalogueTableLayout(const std::vector<table::FieldDef>& fields);

// The question field that a catalogue item of this depth names (课程 for 3 …
// 知识点 for 6); empty for other depths.
QString questionFieldForDepth(int depth);

// SubjectConfig sections and keys.
inline const QString kNumberSection = QStringLiteral("题号");
inline const QString kNumberKey = QStringLiteral("题号");
inline const QString kTypeSection = QStringLiteral("题型");
inline const QString kTypeCountKey = QStringLiteral("题型数");

// AppConfig sections naming the current bank and subject (key = section).
inline const QString kCurrentBankSection = QStringLiteral("当前题库目录");
inline const QString kCurrentSubjectSection = QStringLiteral("当前题库科目");

}  // namespace quorlin::bank
