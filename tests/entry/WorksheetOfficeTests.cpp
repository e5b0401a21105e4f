// Worksheets as teachers write them, filed through the entry window with a
// real (headless) Writer: list numbering, decimals, parts of a question, a
// second worksheet opened in the same Writer, nothing selected, and a lock
// left by a killed Writer on the scratch document.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "EntryBank.h"
#include "EntryWindowTest.h"
#include "../office/OfficeFixtures.h"
#include "../office/OfficeTestSupport.h"
#include "SourceDocument.h"
#include "bank/BankLayout.h"
#include "bank/QuestionRules.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/office/DocumentLocks.h"
#include "platform/office/OfficeConnection.h"
#include "platform/office/WordDocs.h"
#include "platform/text/Gbk.h"

namespace quorlin::bank {
namespace {

namespace boxscript = ui::boxscript;
using testsupport::questionRecords;

class WorksheetEntry : public testsupport::EntryWindowTest {
 protected:
  void SetUp() override {
    EntryWindowTest::SetUp();
    bank_ = testsupport::makeEntryBank(folder_);
    openWindow();
  }

  void pickPoint() {
    pick("课程组合框", QStringLiteral("代数"));
    pick("章组合框", QStringLiteral("方程"));
    pick("节组合框", QStringLiteral("一元一次方程"));
    pick("单知识点组合框", QStringLiteral("解方程"));
  }
  QString worksheet(const QString& name) const {
    return folder_.makeFolder(QStringLiteral("来源")) + QLatin1Char('/') + name;
  }
  office::OfficeConnection& office() { return *window_->wordApp().connection(); }
  // The previews of the filed questions, one per document, in filing order.
  QStringList filedPreviews() {
    QStringList out;
    for (const QStringList& row : questionRecords(bank_.files)) out.append(row[11]);
    return out;
  }
  testsupport::DocumentContent filed(int number) {
    return testsupport::readDocument(
        office(), documentPath(bank_.files.questionFolder, QStringLiteral("%1.doc").arg(number)));
  }
  QString scratchText() { return text::fromGbk(files::readBytes(programFile(kScratchTextName), 1 << 20)); }

  testsupport::EntryBank bank_;
};

TEST_F(WorksheetEntry, QuestionsNumberedByWriterAreFiledOneByOneWithTheirNumbers) {
  const QString path = worksheet(QStringLiteral("自动编号.fodt"));
  ASSERT_TRUE(testsupport::writeListNumberedWorksheet(
      path, {QStringLiteral("计算 3 + 4。"), QStringLiteral("计算 5 × 6。"), QStringLiteral("解方程 x + 1 = 2。")}));
  openDocument(path);
  pickPoint();
  click("选中下一题按钮");
  for (int i = 0; i < 3; ++i) click("保存按钮");
  const QStringList previews = filedPreviews();
  ASSERT_EQ(previews.size(), 3);
  const char* expected[] = {"1.计算3+4。", "2.计算5×6。", "3.解方程x+1=2。"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(previews[i].startsWith(QString::fromUtf8(expected[i]))) << previews[i].toStdString();
    EXPECT_TRUE(previews[i].contains(QStringLiteral("答：____"))) << previews[i].toStdString();
  }
  EXPECT_FALSE(previews[0].contains(QStringLiteral("5×6")));
  // The stored question shows its number as the worksheet did, not a list
  // that starts again at 1.
  for (int n = 1; n <= 3; ++n) {
    const testsupport::DocumentContent doc = filed(n);
    ASSERT_TRUE(doc.loaded) << n;
    EXPECT_TRUE(doc.text.startsWith(QString::fromUtf8(expected[n - 1]).left(2) + QLatin1Char(' ')))
        << doc.text.toStdString();
    EXPECT_EQ(doc.text.count(QStringLiteral("答：____")), 1) << doc.text.toStdString();
    // No second number from a list of its own.
    EXPECT_EQ(doc.listLabels.join(QString()), QString()) << doc.listLabels.join(QLatin1Char('|')).toStdString();
  }
  EXPECT_TRUE(filed(2).text.startsWith(QStringLiteral("2. 计算 5 × 6。")));
}

TEST_F(WorksheetEntry, DecimalsAndBracketedPartsStayInsideTheirQuestion) {
  const QString path = worksheet(QStringLiteral("应用题.fodt"));
  ASSERT_TRUE(testsupport::writeTypedWorksheet(
      path, {QStringLiteral("一、解答题"), QStringLiteral("10. 一袋面粉重 25 千克，"),
             QStringLiteral("0.5 千克的面粉可以做几个馒头？"), QStringLiteral("11．在直角坐标系中，已知点 W。"),
             QStringLiteral("（1）求 W 的方程；"), QStringLiteral("（2）证明直线过定点。"),
             QStringLiteral("12．计算：1 + 1。")}));
  openDocument(path);
  pickPoint();
  click("选中下一题按钮");
  for (int i = 0; i < 3; ++i) click("保存按钮");
  const QStringList previews = filedPreviews();
  ASSERT_EQ(previews.size(), 3) << previews.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(previews[0].startsWith(QStringLiteral("10.一袋面粉重25千克，"))) << previews[0].toStdString();
  EXPECT_TRUE(previews[0].contains(QStringLiteral("0.5千克的面粉可以做几个馒头？")));
  EXPECT_TRUE(previews[1].startsWith(QStringLiteral("11．在直角坐标系中")));
  EXPECT_TRUE(previews[1].contains(QStringLiteral("（1）求W的方程；")));
  EXPECT_TRUE(previews[1].contains(QStringLiteral("（2）证明直线过定点。")));
  EXPECT_FALSE(previews[1].contains(QStringLiteral("12．")));
  EXPECT_TRUE(previews[2].startsWith(QStringLiteral("12．计算：1+1。")));
}

TEST_F(WorksheetEntry, SaveWithNothingSelectedFilesNothingWhileTheEditingSaveTakesTheWhole) {
  const QString path = worksheet(QStringLiteral("练习.fodt"));
  ASSERT_TRUE(testsupport::writeSourceDocument(path));
  openDocument(path);
  pickPoint();
  // Right after 打开 the insertion point stands at the start: nothing selected.
  boxscript::clearShown();
  click("保存按钮");
  EXPECT_TRUE(questionRecords(bank_.files).empty());
  EXPECT_EQ(number(bank_.files), QStringLiteral("0"));
  EXPECT_TRUE(boxscript::shown().empty());
  // A click into the text of question 2 selects nothing either.
  std::unique_ptr<office::WordDocument> active = office::wordActiveDocument(window_->wordDocs());
  ASSERT_TRUE(active);
  ASSERT_TRUE(testsupport::placeCursor(*active->document(), 3, 2));
  EXPECT_FALSE(office::wordRunMacro(window_->wordDocs(), QStringLiteral("保存")));
  click("保存按钮");
  EXPECT_TRUE(questionRecords(bank_.files).empty());

  // The workbench's editing save writes the whole document.
  office::wordDocumentsBeforeSave(window_->wordDocs());
  ASSERT_TRUE(office::wordRunMacro(window_->wordDocs(), QStringLiteral("保存")));
  const QString whole = scratchText();
  EXPECT_TRUE(whole.startsWith(QStringLiteral("一、选择题"))) << whole.toStdString();
  EXPECT_TRUE(whole.contains(testsupport::sourceQuestionOpenings().last()));
  // ... once: the next 保存 is question entry's again.
  EXPECT_FALSE(office::wordRunMacro(window_->wordDocs(), QStringLiteral("保存")));
}

TEST_F(WorksheetEntry, MacrosActOnTheWorksheetInFront) {
  const QString first = worksheet(QStringLiteral("甲.fodt"));
  const QString second = worksheet(QStringLiteral("乙.fodt"));
  ASSERT_TRUE(testsupport::writeTypedWorksheet(first, {QStringLiteral("1. 甲卷第一题"), QStringLiteral("2. 甲卷第二题")}));
  ASSERT_TRUE(testsupport::writeTypedWorksheet(
      second, {QStringLiteral("一、填空题"), QStringLiteral("1. 乙卷第一题"), QStringLiteral("2. 乙卷第二题")}));
  openDocument(first);
  pickPoint();
  // The teacher opens a second worksheet in the same Writer and works there.
  {
    office::CallWatch watch(office());
    ASSERT_TRUE(office::loadDocument(office(), second, false).is());
  }
  click("选中下一题按钮");
  click("保存按钮");
  click("保存按钮");
  const QStringList previews = filedPreviews();
  ASSERT_EQ(previews.size(), 2);
  EXPECT_TRUE(previews[0].startsWith(QStringLiteral("1.乙卷第一题"))) << previews[0].toStdString();
  EXPECT_TRUE(previews[1].startsWith(QStringLiteral("2.乙卷第二题"))) << previews[1].toStdString();
}

TEST_F(WorksheetEntry, ALockThatAKilledWriterLeftOnTheScratchDocumentBlocksNoSave) {
  // The lock a Writer of ours leaves when it is killed while storing temp.doc.
  const QString scratch = programFile(kScratchDocName);
  const QString deadProfile = office::profilePrefix() + QStringLiteral("killed-4242");
  QFile lock(office::lockFilePath(scratch));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.write(QStringLiteral("老师,teacher,%1,14.12.2026 08:00,file://%2;")
                 .arg(QSysInfo::machineHostName(), deadProfile)
                 .toUtf8());
  lock.close();
  const QString path = worksheet(QStringLiteral("练习.fodt"));
  ASSERT_TRUE(testsupport::writeSourceDocument(path));
  openDocument(path);
  pickPoint();
  click("选中下一题按钮");
  click("保存按钮");
  const QStringList previews = filedPreviews();
  ASSERT_EQ(previews.size(), 1);
  EXPECT_TRUE(previews[0].startsWith(removeSpaces(testsupport::sourceQuestionOpenings()[0])));
  EXPECT_TRUE(files::isFile(documentPath(bank_.files.questionFolder, QStringLiteral("1.doc"))));
  EXPECT_FALSE(QFile::exists(office::lockFilePath(scratch))) << "the dead office's lock is dropped";
  // Nothing of the save is left beside temp.doc.
  const QStringList left = QDir(programFolder()).entryList({QStringLiteral("*temp.doc*")},
                                                           QDir::Files | QDir::Hidden | QDir::System);
  EXPECT_EQ(left, QStringList{kScratchDocName});
}

}  // namespace
}  // namespace quorlin::bank
