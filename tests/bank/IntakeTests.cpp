// Importing questions from another bank, exporting the bank, deleting
// orphaned question documents.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "BankTestSupport.h"
#include "bank/BankActions.h"
#include "bank/ExportBank.h"
#include "bank/ImportQuestions.h"
#include "bank/PurgeDocuments.h"
#include "bank/SubjectConfig.h"
#include "support/TestFolders.h"

namespace quorlin::bank {
namespace {

using banktest::column;
using banktest::Question;
using banktest::shownTexts;
namespace boxscript = ui::boxscript;

// Converts a UTF-8 literal to a QString. Every Chinese literal in this file goes through it, so
// the literals are read as UTF-8 whatever the source encoding setting.
QString u(const char* s) { return QString::fromUtf8(s); }

// Reads a whole file for byte comparisons. A file that cannot be opened (missing, a folder or a
// dangling link) gives an empty array, so two such files compare equal.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class IntakeTest : public ::testing::Test {
 protected:
  // The order matters. boxscript::start comes before anything can show a box, and releaseRunState
  // drops the bank state of an earlier test. Clearing the shown boxes at the end keeps the boxes
  // from building the banks out of each test's checks.
  void SetUp() override {
    boxscript::start();
    releaseRunState();
    base = home.makeFolder(u("banks"));
    // The source bank first, so that the current one is made last.
    src = banktest::makeSubject(base, u("来源题库"), u("数学"));
    s = banktest::makeSubject(base, u("本校题库"), u("数学"));
    ASSERT_FALSE(src.isEmpty());
    ASSERT_FALSE(s.isEmpty());
    // With the counter at 10 and one record already using 10.doc, the first imported document
    // becomes 11.doc.
    writeLastQuestionNumber(s + u(".ini"), 10);
    // This record's knowledge point 集合 and preview 已有的题 are what the duplicate cases in the import
    // tests are matched against.
    banktest::addQuestion(s, q(u("集合"), u("10.doc"), u("已有的题")));
    boxscript::clearShown();
  }
  // Builds a question under the fixed 代数 / 第一章 / 第一节 with the given knowledge point, document and
  // preview. Every other field keeps the default of banktest::Question.
  static Question q(const QString& kp, const QString& doc, const QString& preview) {
    Question x{u("代数"), u("第一章"), u("第一节"), kp, doc};
    x.preview = preview;
    return x;
  }
  // Queues the folder as the answer to the directory browse and runs the import with no parent
  // widget. Clearing first makes shown()[0] the browse prompt. An empty QString answer acts as a
  // cancelled browse.
  void import(const QString& from) {
    boxscript::clearShown();
    boxscript::answerText(from);
    runImportQuestions(nullptr);
  }
  QString sourceBank() const { return base + u("/来源题库"); }
  // Reads the last question number back from the current subject's .ini file.
  qint64 counter() const { return readLastQuestionNumber(s + u(".ini")); }

  // s and src are subject paths without an extension: s + ".edb" is the question table, s + ".ini"
  // the settings, and s itself the document folder.
  testsupport::ProgramFolderFixture home;
  QString base, src, s;
};

// The three records of multi share 5.doc. Each is imported on its own, so each gets its own number
// and its own copy of 5.doc.
TEST_F(IntakeTest, ImportGivesEveryNewRecordANumberAndADocument) {
  Question multi = q(u("集合"), u("5.doc"), u("三个知识点的题"));
  multi.addedBy = u("李老师");
  multi.drawCount = 7;
  multi.checked = true;
  multi.difficulty = 3;
  banktest::addQuestion(src, multi);
  multi.knowledgePoint = u("元素");
  // The false argument, as at the record marked "no document" in a later test, writes no document
  // of its own. This record still names 5.doc, which was written just above.
  banktest::addQuestion(src, multi, false);
  multi.knowledgePoint = u("子集");
  banktest::addQuestion(src, multi, false);
  banktest::addQuestion(src, q(u("集合"), u("6.doc"), u("已有的题")));  // a duplicate
  banktest::addQuestion(src, q(u("子集"), u("7.doc"), u("已有的题")));  // same preview, other point
  banktest::addQuestion(src, q(u("子集"), u("6.doc"), u("已有的题")), false);  // as the one just imported

  import(sourceBank());
  EXPECT_EQ(shownTexts(), (QStringList{u("请选择您要导入题库所在的目录。"), u("成功导入4道试题")}));
  EXPECT_EQ(boxscript::shown()[1].icon, ui::BoxIcon::None);
  EXPECT_EQ(column(s + u(".edb"), 5),
            (QStringList{u("10.doc"), u("11.doc"), u("12.doc"), u("13.doc"), u("14.doc")}));
  EXPECT_EQ(column(s + u(".edb"), 4), (QStringList{u("集合"), u("集合"), u("元素"), u("子集"), u("子集")}));
  EXPECT_EQ(counter(), 14);
  for (const char* doc : {"/11.doc", "/12.doc", "/13.doc"})
    EXPECT_EQ(contents(s + u(doc)), contents(src + u("/5.doc")));
  EXPECT_EQ(contents(s + u("/14.doc")), contents(src + u("/7.doc")));
  const auto rows = banktest::rows(s + u(".edb"));
  // The imported record keeps every field the source held (added by, difficulty, draw count,
  // checked, preview). Only the document is renamed to its new number.
  EXPECT_EQ(rows[1], (QStringList{u("代数"), u("第一章"), u("第一节"), u("集合"), u("11.doc"), u("选择题"),
                                  u("高一"), u("3"), u("李老师"), u("来源"), u("7"), u("三个知识点的题"),
                                  table::Value(true).toText()}));

  // The same source again, and the current bank itself: nothing new.
  import(sourceBank());
  // Every source record now matches one already in the bank. Neither a repeat import nor importing
  // the bank into itself adds a row or spends a number.
  EXPECT_EQ(shownTexts().last(), u("成功导入0道试题"));
  import(base + u("/本校题库"));
  EXPECT_EQ(shownTexts().last(), u("成功导入0道试题"));
  EXPECT_EQ(banktest::rows(s + u(".edb")).size(), 5u);
  EXPECT_EQ(counter(), 14);
}

// Cases are run one after another against the same bank. Each case must leave the single existing
// row and the counter of 10 untouched.
TEST_F(IntakeTest, ImportRefusesAFolderWithoutTheSubjectOrItsTable) {
  QDir().mkpath(base + u("/别的题库/物理"));
  banktest::writeFile(base + u("/坏题库/数学.edb"), "not a table");
  QDir().mkpath(base + u("/坏题库/数学"));
  struct Case {
    QString from;
    bool refused;  // "您所选择的目录不正确！"; otherwise nothing at all
  };
  const Case cases[] = {
      {QString(), true},                 // a cancelled browse
      {base + u("/别的题库"), true},     // another subject only
      {base + u("/坏题库"), false},      // a table that does not open
      {base + u("/本校题库/数学"), true},
  };
  // Two boxes means the browse prompt plus the refusal. One box means the import stopped silently
  // after the browse.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.toStdString());
    import(c.from);
    if (c.refused) {
      ASSERT_EQ(boxscript::shown().size(), 2u);
      EXPECT_EQ(boxscript::shown()[1].text, u("您所选择的目录不正确！"));
      EXPECT_EQ(boxscript::shown()[1].icon, ui::BoxIcon::Exclamation);
      EXPECT_EQ(boxscript::shown()[1].title, ui::kDefaultBoxCaption);
    } else {
      EXPECT_EQ(boxscript::shown().size(), 1u);
    }
    EXPECT_EQ(banktest::rows(s + u(".edb")).size(), 1u);
    EXPECT_EQ(counter(), 10);
  }
}

// Here the source table opens but has the catalogue's field layout. Import refuses it as a wrong
// folder rather than reading mismatched columns.
TEST_F(IntakeTest, ImportRefusesASourceTableOfAnotherLayout) {
  // The catalogue table put where the question table belongs.
  QFile::remove(src + u(".edb"));
  QFile::copy(src + u("目录.edb"), src + u(".edb"));
  import(sourceBank());
  EXPECT_EQ(shownTexts().last(), u("您所选择的目录不正确！"));
  EXPECT_EQ(banktest::rows(s + u(".edb")).size(), 1u);
}

TEST_F(IntakeTest, ImportSkipsUnsafeNamesAndMissingDocumentsWithoutSpendingNumbers) {
  // The folder 外面 lies inside the source bank but outside its subject folder. The record naming
  // ../外面/x.doc therefore points out of the document folder.
  QDir().mkpath(base + u("/来源题库/外面"));
  banktest::writeFile(base + u("/来源题库/外面/x.doc"), "outside");
  banktest::addQuestion(src, q(u("a"), u("../外面/x.doc"), u("p1")), false);
  banktest::addQuestion(src, q(u("b"), u("1.txt"), u("p2")));
  banktest::addQuestion(src, q(u("c"), u("8.doc"), u("p3")), false);  // no document
  banktest::addQuestion(src, q(u("d"), u("9.doc"), u("p4")));
  import(sourceBank());
  EXPECT_EQ(shownTexts().last(), u("成功导入1道试题"));
  EXPECT_EQ(column(s + u(".edb"), 5), (QStringList{u("10.doc"), u("11.doc")}));
  EXPECT_EQ(column(s + u(".edb"), 12).last(), u("p4"));
  // The counter rising by exactly one shows the skipped records spent no numbers. The folder
  // listing shows nothing from outside was copied in.
  EXPECT_EQ(counter(), 11);
  EXPECT_EQ(banktest::filesIn(s), (QStringList{u("10.doc"), u("11.doc")}));
}

// A document already under the next number (an earlier counter write that
// never happened) is kept: the imported question takes the next free number.
TEST_F(IntakeTest, ImportNeverOverwritesADocumentAlreadyThere) {
  // Traced: 11.doc is taken, so the question lands on 12.doc and the counter ends at 12. The file
  // already at 11.doc keeps its bytes.
  banktest::writeFile(s + u("/11.doc"), "already here");
  banktest::addQuestion(src, q(u("集合"), u("5.doc"), u("新题")));
  import(sourceBank());
  EXPECT_EQ(shownTexts().last(), u("成功导入1道试题"));
  EXPECT_EQ(contents(s + u("/11.doc")), QByteArray("already here"));
  EXPECT_EQ(column(s + u(".edb"), 5), (QStringList{u("10.doc"), u("12.doc")}));
  EXPECT_EQ(contents(s + u("/12.doc")), contents(src + u("/5.doc")));
  EXPECT_EQ(counter(), 12);
}

// Links in a bank: one in the question folder takes its number and is never
// written through (a dangling one would create a file outside the bank); a
// source document is read through a link only when it stays in the source bank.
TEST_F(IntakeTest, ImportNeverGoesThroughLinksOutOfTheBank) {
  const QString outside = home.makeFolder(u("外面"));
  banktest::writeFile(outside + u("/kept.doc"), "teacher's own file");
  banktest::writeFile(outside + u("/secret.doc"), "secret");
  // A link whose target does not exist yet; writing through it would create outside/new.doc.
  ASSERT_TRUE(QFile::link(outside + u("/new.doc"), s + u("/11.doc")));  // dangling
  ASSERT_TRUE(QFile::link(outside + u("/kept.doc"), s + u("/12.doc")));
  QDir().mkpath(sourceBank() + u("/共享"));
  banktest::writeFile(sourceBank() + u("/共享/7.doc"), "shared in the bank");
  banktest::addQuestion(src, q(u("集合"), u("5.doc"), u("新题")));
  banktest::addQuestion(src, q(u("集合"), u("6.doc"), u("外面的题")), false);
  // This source document is a link leading out of the source bank, so it must not be read. The
  // record is skipped.
  ASSERT_TRUE(QFile::link(outside + u("/secret.doc"), src + u("/6.doc")));
  banktest::addQuestion(src, q(u("集合"), u("7.doc"), u("共享的题")), false);
  // A relative link that resolves into the source bank's 共享 folder, so it may be read through.
  ASSERT_TRUE(QFile::link(u("../共享/7.doc"), src + u("/7.doc")));

  import(sourceBank());
  EXPECT_EQ(shownTexts().last(), u("成功导入2道试题"));
  EXPECT_FALSE(QFileInfo::exists(outside + u("/new.doc")));
  EXPECT_EQ(contents(outside + u("/kept.doc")), QByteArray("teacher's own file"));
  EXPECT_TRUE(QFileInfo(s + u("/11.doc")).isSymLink());
  EXPECT_EQ(column(s + u(".edb"), 5), (QStringList{u("10.doc"), u("13.doc"), u("14.doc")}));
  EXPECT_EQ(contents(s + u("/13.doc")), contents(src + u("/5.doc")));
  EXPECT_EQ(contents(s + u("/14.doc")), QByteArray("shared in the bank"));
  // The shared document arrives as a plain copy of the link's target, not as a link.
  EXPECT_FALSE(QFileInfo(s + u("/14.doc")).isSymLink());
  EXPECT_EQ(counter(), 14);
}

TEST_F(IntakeTest, ExportCopiesTheBankAsAFolderOfItsOwnName) {
  const QString bankDir = runState().currentBankDir;
  const QString out = home.makeFolder(u("导出"));
  struct Case {
    QString target;
    const char* message;  // empty: no box after the browse
  };
  // The cases depend on their order. The second writes the copy, so the third, with the same
  // target, finds the bank already there and fails.
  const Case cases[] = {
      {QString(), ""},
      {out, "题库导出成功！"},
      {out, "导出文件失败！"},  // the bank is there already
      {bankDir, "导出文件失败！"},
      {s, "导出文件失败！"},  // inside the bank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.toStdString());
    boxscript::clearShown();
    boxscript::answerText(c.target);
    runExportBank(nullptr);
    EXPECT_EQ(boxscript::shown()[0].text, u("请选择目标位置"));
    // An empty message stands for a cancelled browse, after which only the browse prompt was
    // shown.
    if (!*c.message) {
      EXPECT_EQ(boxscript::shown().size(), 1u);
      continue;
    }
    ASSERT_EQ(boxscript::shown().size(), 2u);
    const auto& box = boxscript::shown()[1];
    EXPECT_EQ(box.text, u(c.message));
    // Success is an Information box titled 信息. Every failure uses the Exclamation icon and the
    // default caption.
    const bool ok = box.text == u("题库导出成功！");
    EXPECT_EQ(box.icon, ok ? ui::BoxIcon::Information : ui::BoxIcon::Exclamation);
    EXPECT_EQ(box.title, ok ? u("信息") : ui::kDefaultBoxCaption);
  }
  // The one copy from the successful case must match the bank file for file. The failed attempts
  // must leave no nested copy inside the bank or its subject.
  const QString copy = out + u("/本校题库");
  EXPECT_EQ(banktest::filesIn(copy), banktest::filesIn(bankDir));
  EXPECT_EQ(contents(copy + u("/数学/10.doc")), contents(s + u("/10.doc")));
  EXPECT_EQ(banktest::rows(copy + u("/数学.edb")), banktest::rows(s + u(".edb")));
  EXPECT_FALSE(QFileInfo::exists(bankDir + u("/本校题库")));
  EXPECT_FALSE(QFileInfo::exists(s + u("/本校题库")));
}

TEST_F(IntakeTest, PurgeDeletesOnlyUnnamedNumberedDocumentsInRange) {
  // The bank now has two records, naming 10.doc and 3.doc.
  banktest::addQuestion(s, q(u("元素"), u("3.doc"), u("第二题")));
  // Two records: documents 0 … 1001 are examined.
  for (const char* name : {"0.doc", "2.doc", "1001.doc", "1002.doc", "01.doc", "abc.doc", "5.txt"})
    banktest::writeFile(s + u("/") + u(name), "x");
  // A folder named like a document is kept, as the expected listing shows.
  QDir().mkpath(s + u("/4.doc"));
  // Traced: 0.doc, 2.doc and 1001.doc are numbered, in range and named by no record, so 3 are
  // deleted. 1002.doc is out of range. 01.doc, abc.doc and 5.txt are not plain numbered documents.
  runDeleteInvalidQuestions(nullptr);
  EXPECT_EQ(shownTexts(), QStringList{u("共删除了3道无效试题。")});
  EXPECT_EQ(boxscript::shown()[0].icon, ui::BoxIcon::None);
  EXPECT_EQ(banktest::filesIn(s), (QStringList{u("01.doc"), u("10.doc"), u("1002.doc"), u("3.doc"),
                                               u("4.doc"), u("5.txt"), u("abc.doc")}));

  // A subject without a question table: nothing is examined.
  banktest::writeFile(s + u("/7.doc"), "x");
  // With the table gone, no range is examined, so even an unnamed numbered document survives.
  QFile::remove(s + u(".edb"));
  boxscript::clearShown();
  runDeleteInvalidQuestions(nullptr);
  EXPECT_EQ(shownTexts(), QStringList{u("共删除了0道无效试题。")});
  EXPECT_TRUE(QFileInfo::exists(s + u("/7.doc")));
}

TEST_F(IntakeTest, LongOperationsReportTheirProgressToTheEnd) {
  for (int n = 0; n < 3; ++n)
    banktest::addQuestion(src, q(u("集合"), QString::number(n) + u(".doc"), u("题") + QString::number(n)));
  std::vector<std::pair<long long, long long>> steps;
  // Collects every (done, total) pair so the tests can check the last step and the order of steps.
  const Progress record = [&steps](long long done, long long total) { steps.emplace_back(done, total); };
  // Calls the import directly, without boxes. Three source records all import, and the final step
  // must report 3 of 3 with done never going backwards.
  EXPECT_EQ(importQuestions(sourceBank(), s, record).count, 3);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), std::make_pair(3LL, 3LL));
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i - 1].first, steps[i].first);

  steps.clear();
  deleteInvalidQuestions(s, record);
  // The examined range grows with the record count. With 2 records it is 0 … 1001; here the bank
  // holds 4 records after the import, so it is 0 … 1003, which is 1004 steps.
  EXPECT_EQ(steps.back(), std::make_pair(1004LL, 1004LL));  // 0 … 4 + 999
  steps.clear();
  EXPECT_TRUE(exportBank(runState().currentBankDir, home.makeFolder(u("out")), record));
  EXPECT_EQ(steps.back().first, steps.back().second);
  // Export must end with done equal to total, with a total above five.
  EXPECT_GT(steps.back().second, 5);
}

TEST_F(IntakeTest, PurgeLeavesEverythingWhenTheTableNamesNoDocuments) {
  // A table of another layout where the question table belongs.
  QFile::remove(s + u(".edb"));
  // The catalogue table has the wrong layout for a question table. It names no documents, so the
  // purge deletes nothing, not even unnamed ones.
  QFile::copy(s + u("目录.edb"), s + u(".edb"));
  runDeleteInvalidQuestions(nullptr);
  EXPECT_EQ(shownTexts(), QStringList{u("共删除了0道无效试题。")});
  EXPECT_TRUE(QFileInfo::exists(s + u("/10.doc")));
}

}  // namespace
}  // namespace quorlin::bank
