#pragma once
// The rows of a workbench's question list and the queries that fill it. A
// row holds fields 1 to 12 of a question record as text (columns 0 to 11:
// 课程, 章, 节, 知识点, 题目, 题型, 适用级别, 难度, 添加人, 来源, 次数, 预览) and
// its check mark shows 选中. Rows come in the order the query meets the
// records. Nothing here writes a record. A listing fills a ListedRows.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "platform/table/TableEngine.h"

namespace quorlin::workbench {

// Column numbers other windows read rows by.
enum QuestionColumn : int {
  kCourseColumn = 0,
  kChapterColumn = 1,
  kSectionColumn = 2,
  kKnowledgePointColumn = 3,
  kDocumentColumn = 4,
  kTypeColumn = 5,
  kLevelColumn = 6,
  kDifficultyColumn = 7,
  kAddedByColumn = 8,
  kSourceColumn = 9,
  kDrawCountColumn = 10,
  kPreviewColumn = 11,
};
constexpr int kQuestionColumnCount = 12;

class ListedRows;

struct QuestionRow {
  std::array<QString, kQuestionColumnCount> cells;
  bool checked = false;
  const QString& cell(int column) const { return cells[static_cast<std::size_t>(column)]; }
};

// A record as a row; fields past the table's last field but one read as
// empty texts. With `withCheck` the mark follows the last field (选中).
QuestionRow questionRowOf(const table::Record& record, bool withCheck = true);
// The text a row shows for a field's value.
QString questionCellText(const table::Value& value);
// 难度 and 次数 are small numbers repeated over the whole bank: the one text
// every row shares for such a number; null for any other value.
const QString* sharedNumberText(const table::Value& value);

// The list's column titles: the names of fields 1 … fieldCount − 1 of the
// question table; empty when it cannot be opened.
QStringList questionColumnTitles(const QString& questionTable);

// The rows of the records that meet the condition, in table order, into
// `rows` (emptied first); none when the table cannot be opened.
void listMatching(const QString& questionTable, const table::ConditionRoutine& condition, ListedRows& rows);

// Records whose `field` equals `text`, for each text in turn, into `rows`
// (emptied first): the rows come grouped by text, each group in table order.
void listByFieldValues(const QString& questionTable, const QString& field, const QStringList& texts,
                       ListedRows& rows);

// The knowledge-point list of the "按知识点" tab: the texts of every
// catalogue node of the knowledge-point level in table order, then
// "未定义知识点".
QStringList knowledgePointChoices(const QString& catalogueTable);

// The keyword a search uses: the answer with its spaces removed, as 预览 has
// them removed.
QString searchKeyword(const QString& answer);

}  // namespace quorlin::workbench
