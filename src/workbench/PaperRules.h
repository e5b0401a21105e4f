#pragma once
// Papers in the paper tree and the marks they leave on the questions: which
// names and questions a paper takes, and the 选中 / 次数 writes of adding,
// checking and unchecking. Every write goes to all records of a question
// (all records sharing its 题目).
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "bank/NumberedTree.h"
#include "platform/text/TextViewSet.h"
#include "workbench/QuestionRows.h"

namespace quorlin::workbench {

inline const QString kPaperTreeRootText = QStringLiteral("全部试卷");
constexpr int kPaperImage = 1;
constexpr int kQuestionImage = 2;

// A paper is an item of depth 2, a child of the root.
bool isPaper(const bank::NumberedTree& tree, int node);

enum class PaperNameCheck { Accepted, Empty, InUse };
// The typed name becomes the name as it is stored (the white space around it
// taken off) and is then judged: a name holding a control character is
// refused as an empty one. The root's text is not compared; every other
// item's is, question items included, byte for byte.
PaperNameCheck checkPaperName(const bank::NumberedTree& tree, QString& name);

enum class AddQuestionCheck { Accepted, NoPaper, NoQuestion, AlreadyInPaper };
// In this order: the node must be a paper, the 题目 not empty, and not yet a
// question of that paper.
AddQuestionCheck checkAddQuestion(const bank::NumberedTree& tree, int paper, const QString& document);

bool paperHoldsQuestion(const bank::NumberedTree& tree, int paper, const QString& document);

// The 题目 of a paper's questions, in tree order (the order they were added).
QStringList paperQuestions(const bank::NumberedTree& tree, int paper);

// 全部加入: of the listed rows' 题目, in row order, those that join the paper:
// empty ones and those already in it are left out, and each joins once.
// The set holds the same texts for marking them, and `rows` the 题目 of
// every row that joins, in row order, a question listed twice twice; both
// see the characters the list holds, so they serve while the list lives.
struct JoiningQuestions {
  QStringList documents;
  text::TextViewSet set;
  std::vector<QStringView> rows;
};
JoiningQuestions questionsJoiningPaper(const bank::NumberedTree& tree, int paper, const QStringList& rowDocuments);
// The same, reading each row's 题目 where the listing holds it.
JoiningQuestions questionsJoiningPaper(const bank::NumberedTree& tree, int paper, int rows,
                                       const std::function<const QString&(int row)>& rowDocument);

// Adding to a paper and checking a row: 选中 set and 次数 raised by one on
// every record of each question (a question named twice still counts once). The number of records changed, -1 when the
// table cannot be opened or written.
int markQuestionsTaken(const QString& questionTable, const QStringList& documents);
// The same for the questions joining a paper.
int markQuestionsTaken(const QString& questionTable, const JoiningQuestions& joining);
// Clearing a row: 选中 cleared on every record of the question; 次数 stays.
int clearQuestionMark(const QString& questionTable, const QString& document);
// 全部取消: 选中 cleared on every record that has it.
int clearAllQuestionMarks(const QString& questionTable);

// The rows listed for a paper-tree item, their check marks clear: for a paper, the first record of each of its
// questions in tree order, a question no record bears giving no row; for any
// other item, the first record whose 题目 is the item's text. Nothing for
// the root, for no item, or when the table cannot be opened.
std::vector<QuestionRow> paperItemRows(const QString& questionTable, const bank::NumberedTree& tree, int item);

}  // namespace quorlin::workbench
