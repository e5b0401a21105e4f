/*
 * Rules for papers in the paper tree, and the question-table writes that adding, checking and
 * unchecking cause. The check and list functions only read the tree. questionsJoiningPaper builds
 * a JoiningQuestions whose set and row views point at the listed characters, and
 * markQuestionsTaken turns that into one predicate over the table. Each table function opens the
 * shared table engine, makes a single replaceMatching or countMatching pass and closes the table,
 * so no table stays open between calls.
 */
#include "workbench/PaperRules.h"

#include <QHash>

#include <functional>
#include <optional>

#include "bank/BankLayout.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "platform/text/ControlCharacters.h"
#include "platform/text/TextViewSet.h"

namespace quorlin::workbench {

using bank::NumberedTree;
using table::tables;


// The root has depth 1, so only its children pass; question items at depth 3 and the root itself
// give false.
bool isPaper(const NumberedTree& tree, int node) { return tree.depth(node) == 2; }

PaperNameCheck checkPaperName(const NumberedTree& tree, QString& name) {
  // The name is rewritten in place before any check, so the caller holds the stored form even when
  // it is refused.
  name = text::typedName(name);
  // A control character gives the same Empty answer, so the caller has one refusal for both cases.
  if (name.isEmpty() || text::holdsControlCharacter(name)) return PaperNameCheck::Empty;
  if (tree.textInUse(name)) return PaperNameCheck::InUse;
  return PaperNameCheck::Accepted;
}

// A linear scan comparing each child's text exactly; its cost grows with the number of questions
// in the paper.
bool paperHoldsQuestion(const NumberedTree& tree, int paper, const QString& document) {
  for (int child : tree.children(paper))
    if (tree.text(child) == document) return true;
  return false;
}

AddQuestionCheck checkAddQuestion(const NumberedTree& tree, int paper, const QString& document) {
  // Order decides the answer: a node that is no paper is reported before an empty 题目, and a
  // duplicate only once both pass.
  if (!isPaper(tree, paper)) return AddQuestionCheck::NoPaper;
  if (document.isEmpty()) return AddQuestionCheck::NoQuestion;
  if (paperHoldsQuestion(tree, paper, document)) return AddQuestionCheck::AlreadyInPaper;
  return AddQuestionCheck::Accepted;
}

QStringList paperQuestions(const NumberedTree& tree, int paper) {
  QStringList out;
  if (!tree.isValid(paper)) return out;
  for (int child : tree.children(paper)) out.append(tree.text(child));
  return out;
}

JoiningQuestions questionsJoiningPaper(const NumberedTree& tree, int paper, const QStringList& rowDocuments) {
  // The lambda reads the caller's list by reference; the views the result's rows hold point at
  // that list's characters, so it must outlive them.
  return questionsJoiningPaper(tree, paper, static_cast<int>(rowDocuments.size()),
                               [&rowDocuments](int row) -> const QString& { return rowDocuments[row]; });
}

JoiningQuestions questionsJoiningPaper(const NumberedTree& tree, int paper, int rows,
                                       const std::function<const QString&(int row)>& rowDocument) {
  JoiningQuestions out;
  if (!isPaper(tree, paper)) return out;
  const std::vector<int> children = tree.children(paper);
  // The paper's present texts go into a set sized for them, so each row costs one lookup instead
  // of a scan like paperHoldsQuestion's.
  text::TextViewSet present(children.size());
  for (int child : children) present.insert(tree.item(child).text);
  std::vector<int> joining;
  // Room for every row up front, since at most all of them join.
  joining.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    const QString& t = rowDocument(row);
    // A 题目 listed twice passes this test both times, which is how rows can hold it twice.
    if (t.isEmpty() || present.contains(t)) continue;
    joining.push_back(row);
    out.rows.push_back(t);
  }
  // A question new to the set joins the list, and the set sees the
  // characters of the list's copy.
  out.set.fill(
      joining.size(), [&](std::size_t i) { return out.rows[i]; },
      [&](std::size_t i) {
        out.documents.append(rowDocument(joining[i]));
        return QStringView(out.documents.constLast());
      });
  return out;
}

int markQuestionsTaken(const QString& questionTable, const QStringList& documents) {
  JoiningQuestions joining;
  // Here the set and rows view the caller's documents, which live until the call below returns.
  joining.set.reserve(static_cast<std::size_t>(documents.size()));
  for (const QString& document : documents) {
    joining.set.insert(document);
    joining.rows.push_back(document);
  }
  return markQuestionsTaken(questionTable, joining);
}

int markQuestionsTaken(const QString& questionTable, const JoiningQuestions& joining) {
  auto& t = tables();
  // -1 without any pass when the table cannot be opened.
  if (!t.openTable(questionTable)) return -1;
  // Every question's records in one pass over the table, however many questions.
  const int number = t.fieldNumber(bank::kDocument);
  // Read where the record holds the text: a copy a record costs more than the lookup.
  // Rows listed from this table come in record order and share their
  // characters with the records: the record of the next joining row is
  // known by address, without a lookup, however often its question is
  // listed; the set answers for every other record.
  const text::TextViewSet& taken = joining.set;
  const std::vector<QStringView>& rows = joining.rows;
  std::size_t next = 0;
  const auto isTaken = [&taken, &rows, &next, number](const table::Record& r) {
    const table::Value& value = r.field(number);
    // A field of another kind is converted and looked up by value, with no address shortcut.
    if (value.kind() != table::Value::Kind::Text) return taken.contains(value.toText());
    const QStringView text = value.textView();
    // Example: rows views the texts of records 3 and 7 in table order; when the pass reaches
    // record 3 its pointer and size equal rows[0], it is taken and next becomes 1, and record 7 is
    // then compared with rows[1]; records between go to the set.
    if (next < rows.size() && rows[next].data() == text.data() && rows[next].size() == text.size()) {
      ++next;
      return true;
    }
    // placeOf takes the record's text tag as well; any place of 0 or more means the text is in the
    // set.
    return taken.placeOf(text, value.textTag()) >= 0;
  };
  // One pass writes both fields on each matching record, 次数 through addToNumber; a record matches
  // once however often its 题目 was named.
  const int changed = t.replaceMatching(
      isTaken,
      {{bank::kChecked, table::Value(true)}, {bank::kDrawCount, table::addToNumber(bank::kDrawCount, 1)}});
  t.closeTable();
  return changed;
}

int clearQuestionMark(const QString& questionTable, const QString& document) {
  auto& t = tables();
  if (!t.openTable(questionTable)) return -1;
  // Only 选中 is in the change list, so 次数 keeps its value on every record whose 题目 equals the
  // document.
  const int n = t.replaceMatching(table::textEquals(bank::kDocument, document), {{bank::kChecked, table::Value(false)}});
  t.closeTable();
  return n;
}

int clearAllQuestionMarks(const QString& questionTable) {
  auto& t = tables();
  if (!t.openTable(questionTable)) return -1;
  const int number = t.fieldNumber(bank::kChecked);
  const int n = t.replaceMatching([number](const table::Record& r) { return r.field(number).toBool(); },
                                  {{bank::kChecked, table::Value(false)}});
  t.closeTable();
  return n;
}

std::vector<QuestionRow> paperItemRows(const QString& questionTable, const NumberedTree& tree, int item) {
  std::vector<QuestionRow> rows;
  // Item 0 is the root, so the root and numbers outside the tree give no rows.
  if (item <= 0 || !tree.isValid(item)) return rows;
  // A question item is taken as a one-question list of its own text.
  const QStringList documents = isPaper(tree, item) ? paperQuestions(tree, item) : QStringList{tree.text(item)};
  auto& t = tables();
  if (!t.openTable(questionTable)) return rows;
  // One pass finds the first record of every question, however many the paper holds.
  QHash<QString, std::optional<QuestionRow>> first;
  for (const QString& document : documents) first.insert(document, std::nullopt);
  const int number = t.fieldNumber(bank::kDocument);
  // missing counts keys still unfound; once it reaches 0 the predicate returns at once for the
  // rest of the pass.
  std::size_t missing = static_cast<std::size_t>(first.size());
  // countMatching serves only to visit every record: the predicate always returns false, so its
  // count is dropped.
  t.countMatching([&](const table::Record& r) {
    if (missing == 0) return false;
    const auto at = first.find(r.field(number).toText());
    // Only a question's first record fills its slot; later records of the same 题目 find it set and
    // are passed over.
    if (at != first.end() && !*at) {
      *at = questionRowOf(r, false);
      --missing;
    }
    return false;
  });
  t.closeTable();
  for (const QString& document : documents)
    if (const std::optional<QuestionRow>& row = first[document]) rows.push_back(*row);
  return rows;
}

}  // namespace quorlin::workbench
