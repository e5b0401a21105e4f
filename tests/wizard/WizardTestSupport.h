#pragma once
// A subject with questions for the wizard tests, made with the real bank
// routines and table engine.
#include <QString>
#include <QStringList>

#include "bank/BankTestSupport.h"
#include "bank/BankLayout.h"
#include "bank/SubjectConfig.h"
#include "platform/table/TableEngine.h"
#include "support/TestFolders.h"

namespace quorlin::wizardtest {

inline QString u(const char* s) { return QString::fromUtf8(s); }

// A question record under 代数 / chapter / section / knowledge point.
inline banktest::Question question(const QString& document, const QString& chapter, const QString& section,
                                   const QString& point, const QString& type, int difficulty,
                                   int drawCount = 0) {
  banktest::Question q;
  q.course = u("代数");
  q.chapter = chapter;
  q.section = section;
  q.knowledgePoint = point;
  q.document = document;
  q.type = type;
  q.difficulty = difficulty;
  q.drawCount = drawCount;
  q.preview = u("题") + document;
  return q;
}

// Every record of the draw table as "1:5.doc" / "0:7.doc".
inline QStringList drawRecords(const QString& drawTable) {
  QStringList out;
  for (const QStringList& r : banktest::rows(drawTable))
    out << (r.value(0) == QLatin1String("1") ? u("1:") : u("0:")) + r.value(1);
  return out;
}

// The catalogue 数学 / 代数 with two chapters (each with a 第一节), the types
// 选择题 and 填空题, and seven question records (6.doc filed twice).
inline void fillWizardBank(const QString& s) {
  const bank::SubjectFiles files = bank::filesFromSubjectPath(s);
  bank::writeQuestionTypes(files.subjectConfig, {u("选择题"), u("填空题")}, true);
  auto& t = table::tables();
  ASSERT_TRUE(t.openTable(files.catalogueTable));
  t.removeAllRecords();
  struct Node {
    int parent;
    const char* text;
    int depth;
  };
  const Node nodes[] = {{0, "数学", 2},  {1, "代数", 3},   {2, "第一章", 4}, {3, "第一节", 5},
                        {4, "集合", 6},  {4, "子集", 6},   {3, "第二节", 5}, {7, "元素", 6},
                        {2, "第二章", 4}, {9, "第一节", 5}, {10, "函数", 6}};
  int own = 1;
  for (const Node& n : nodes) t.appendRecord({n.parent, u(n.text), 3, 3, own++, n.depth});
  t.closeTable();
  const QString c = u("选择题");
  for (const banktest::Question& q : {
           question(u("1.doc"), u("第一章"), u("第一节"), u("集合"), c, 1, 0),
           question(u("2.doc"), u("第一章"), u("第一节"), u("集合"), c, 2, 1),
           question(u("3.doc"), u("第一章"), u("第二节"), u("元素"), c, 3, 2),
           question(u("4.doc"), u("第一章"), u("第二节"), u("元素"), u("填空题"), 2, 0),
           question(u("5.doc"), u("第二章"), u("第一节"), u("函数"), c, 4, 0),
           question(u("6.doc"), u("第一章"), u("第一节"), u("子集"), c, 2, 0),
           question(u("6.doc"), u("第一章"), u("第一节"), u("集合"), c, 2, 0),
       })
    banktest::addQuestion(s, q);
}

}  // namespace quorlin::wizardtest
