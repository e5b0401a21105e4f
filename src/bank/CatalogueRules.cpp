/*
 * Rules for catalogue edits: which depths take children, the refusal texts, name checks and the
 * export name. Two helpers carry a rename or a delete into the question table through the field
 * that questionFieldForDepth gives for a depth.
 */
#include "bank/CatalogueRules.h"

#include "bank/BankLayout.h"
#include "bank/CatalogueStore.h"
#include "bank/QuestionEdits.h"
#include "platform/text/ControlCharacters.h"

namespace quorlin::bank {

// Depths 2 to 5, subject through section, take children; depth 6, a knowledge point, gives false.
bool canAddUnder(int depth) { return depth >= kSubjectDepth && depth <= kSectionDepth; }

QString addRefusal(int depth) {
  if (depth == kRootDepth) return QStringLiteral("不能在同一题库下再建立不同科目，建议重新建立题库目录");
  if (depth == kKnowledgePointDepth) return QStringLiteral("不能做知识点下在建立知识点！");
  // An allowed depth gets the empty text; any other depth, such as 0 for no item, gets the
  // empty-item message.
  if (canAddUnder(depth)) return QString();
  return QStringLiteral("项目不能为空！");
}

QString nameAnswer(const QString& answer) {
  const QString name = text::typedName(answer);
  // A name holding a control character is refused whole and comes back empty, like an empty
  // answer.
  return text::holdsControlCharacter(name) ? QString() : name;
}

QString duplicateTextMessage(const QString& text) {
  return text + QStringLiteral("已经存在！请重新输入！");
}

int renameInQuestions(const QString& questionTable, int depth, const QString& oldText,
                      const QString& newText) {
  const QString field = questionFieldForDepth(depth);
  // A depth with no question field returns 0 without touching the table.
  if (field.isEmpty()) return 0;
  return replaceFieldText(questionTable, field, oldText, newText);
}

int deleteFromQuestions(const QString& questionTable, int depth, const QString& text) {
  return deleteRecordsWithText(questionTable, questionFieldForDepth(depth), text);
}

QString catalogueExportName(const QString& chosen) {
  // The test is case-sensitive, so "a.EDB" becomes "a.EDB.edb".
  return chosen.endsWith(QStringLiteral(".edb"), Qt::CaseSensitive) ? chosen
                                                                     : chosen + QStringLiteral(".edb");
}

}  // namespace quorlin::bank
