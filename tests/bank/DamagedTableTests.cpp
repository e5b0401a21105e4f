// A question table whose records cannot all be read (a bad disk, a torn
// copy) is a table that cannot be opened, never an empty one: the purge
// deletes nothing, the import and the draw fail without writing.
#include <gtest/gtest.h>

#include "BankTestSupport.h"
#include "bank/ImportQuestions.h"
#include "bank/PurgeDocuments.h"
#include "platform/ProgramFolder.h"
#include "support/DamagedTable.h"
#include "support/TestFolders.h"
#include "wizard/Draw.h"

namespace quorlin::bank {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class DamagedTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    releaseRunState();
    const QString base = home.makeFolder(u("banks"));
    src = banktest::makeSubject(base, u("来源题库"), u("数学"));
    s = banktest::makeSubject(base, u("本校题库"), u("数学"));
    ASSERT_FALSE(src.isEmpty());
    ASSERT_FALSE(s.isEmpty());
    // Enough records for several pages, each with its document.
    for (const QString& subject : {src, s})
      for (int n = 1; n <= 40; ++n) {
        banktest::Question q;
        q.course = u("代数");
        q.chapter = u("第一章");
        q.section = u("第一节");
        q.knowledgePoint = u("集合");
        q.document = QString::number(n) + u(".doc");
        q.preview = u("已知集合A等于一到十之间的偶数集合，求满足条件的集合B的个数，第%1题").arg(n);
        banktest::addQuestion(subject, q);
      }
    sourceBank = base + u("/来源题库");
  }

  testsupport::ProgramFolderFixture home;
  QString src, s, sourceBank;
};

TEST_F(DamagedTableTest, PurgeImportAndDrawTouchNothing) {
  const QStringList documents = banktest::filesIn(s);
  ASSERT_EQ(documents.size(), 40);
  table::tables().closeAllTables();
  ASSERT_TRUE(testsupport::damageRecords(filesFromSubjectPath(s).questionTable));

  EXPECT_EQ(deleteInvalidQuestions(s), 0);
  EXPECT_EQ(banktest::filesIn(s), documents);

  EXPECT_EQ(importQuestions(sourceBank, s).outcome, ImportResult::Outcome::TablesNotOpened);
  EXPECT_EQ(banktest::filesIn(s), documents);

  const QStringList drawnBefore = banktest::column(wizard::drawTablePath(), 2);
  const wizard::DrawResult drawn = wizard::drawQuestions(
      {{u("第一章"), u("选择题"), u("1"), u("0-4"), u("9"), static_cast<int>(wizard::RangeKind::Chapter)}},
      filesFromSubjectPath(s).questionTable, wizard::drawTablePath());
  EXPECT_FALSE(drawn.tablesOpened);
  EXPECT_EQ(banktest::column(wizard::drawTablePath(), 2), drawnBefore);
}

TEST_F(DamagedTableTest, ImportFromADamagedSourceFails) {
  const QStringList documents = banktest::filesIn(s);
  table::tables().closeAllTables();
  ASSERT_TRUE(testsupport::damageRecords(filesFromSubjectPath(src).questionTable));
  EXPECT_EQ(importQuestions(sourceBank, s).outcome, ImportResult::Outcome::TablesNotOpened);
  EXPECT_EQ(banktest::filesIn(s), documents);
  EXPECT_EQ(banktest::column(filesFromSubjectPath(s).questionTable, 5).size(), 40);
}

// Another teacher's bank is read only when SQLite finds its table sound,
// even where every record still reads.
TEST_F(DamagedTableTest, ImportFromASourceSQLiteFindsDamagedFails) {
  const QStringList documents = banktest::filesIn(s);
  table::tables().closeAllTables();
  const QString source = filesFromSubjectPath(src).questionTable;
  table::TableEngine::forgetKeptRecords(source);
  ASSERT_TRUE(testsupport::addUnusedPage(source));
  EXPECT_EQ(importQuestions(sourceBank, s).outcome, ImportResult::Outcome::TablesNotOpened);
  EXPECT_EQ(banktest::filesIn(s), documents);
  EXPECT_EQ(banktest::column(filesFromSubjectPath(s).questionTable, 5).size(), 40);
}

}  // namespace
}  // namespace quorlin::bank
