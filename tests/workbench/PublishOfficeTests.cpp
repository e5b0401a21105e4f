// Publishing into a real headless LibreOffice: a small bank of question
// documents with two types, published by paper and by checked questions.
// One Word beside the publishing writes the documents and builds what a
// question looks like when copied and pasted; each publish starts its paper Word.
#include <gtest/gtest.h>

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include <QFile>

#include "WorkbenchBank.h"
#include "entry/EntryBank.h"
#include "office/OfficeFixtures.h"
#include "office/OfficeTestSupport.h"
#include "platform/ProgramFolder.h"
#include "platform/office/OfficeConnection.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/ui/Boxes.h"
#include "workbench/PublishPlan.h"
#include "workbench/PublishToWord.h"

namespace quorlin::workbench {
namespace {

using namespace office;
using testsupport::blocksOf;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

class PublishOffice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new testsupport::ProgramFolderFixture;
    bankFiles = new testsupport::EntryBank(testsupport::makeEntryBank(*folder));
    copyApp = new WordApp;  // the copy Word of the publishing
    ASSERT_TRUE(wordStart(*copyApp));
    const auto& f = bankFiles->files;
    struct Q {
      const char* document;
      const char* type;
      const char* source;
    };
    for (const Q& q : {Q{"1.doc", "选择题", "课本 第一章"}, Q{"2.doc", "填空题", ""}, Q{"3.doc", "选择题", "期中 卷"},
                       Q{"4.doc", "填空题", "练习"}}) {
      const QString document = QString::fromUtf8(q.document);
      ASSERT_TRUE(testsupport::writeQuestionDocument(*copyApp->connection(), bank::documentPath(f.questionFolder, document),
                                                     QStringLiteral("题文") + document));
      ASSERT_TRUE(testsupport::addQuestionRecord(f, {document, QString::fromUtf8(q.type), QStringLiteral("解方程"),
                                                     QString::fromUtf8(q.source)}));
    }
    // A record whose document is gone.
    ASSERT_TRUE(testsupport::addQuestionRecord(f, {"5.doc", "选择题", "解方程", "无"}));
    ui::boxscript::start();
  }
  static void TearDownTestSuite() {
    ui::boxscript::stop();
    delete copyApp;
    copyApp = nullptr;
    delete bankFiles;
    bankFiles = nullptr;
    delete folder;
    folder = nullptr;
  }
  void SetUp() override { ui::boxscript::clearShown(); }
  void TearDown() override {
    // The paper stays open for the teacher; the test shuts it down.
    closeEditorWord(paperApp, paperDocs);
    wordCloseDocuments(copyDocs);
    wordReleaseDocuments(copyDocs);
  }
  WordPairs pairs() { return {paperApp, paperDocs}; }
  QStringList paperBlocks() {
    auto active = wordActiveDocument(paperDocs);
    return active ? blocksOf(*active->document()) : QStringList{};
  }
  static QString questionFolder() { return bankFiles->files.questionFolder; }

  static testsupport::ProgramFolderFixture* folder;
  static testsupport::EntryBank* bankFiles;
  static WordApp* copyApp;
  WordApp paperApp;
  WordDocs paperDocs;
  WordDocs copyDocs;
};
testsupport::ProgramFolderFixture* PublishOffice::folder = nullptr;
testsupport::EntryBank* PublishOffice::bankFiles = nullptr;
WordApp* PublishOffice::copyApp = nullptr;

TEST_F(PublishOffice, APaperIsBuiltByTypeWithItsQuestionsWholeAndLeftOpenUnsaved) {
  const QStringList types = {QStringLiteral("选择题"), QStringLiteral("填空题"), QStringLiteral("解答题")};
  const PublishPlan plan = planPaper(bankFiles->files.questionTable, types, {"4.doc", "3.doc", "5.doc", "1.doc"});
  ASSERT_EQ(publishToWord(pairs(), plan, questionFolder()), PublishOutcome::Published);

  EXPECT_EQ(wordStarted(paperApp), 1);
  auto paper = wordActiveDocument(paperDocs);
  ASSERT_TRUE(paper);
  EXPECT_TRUE(paper->path().isEmpty());  // never saved
  EXPECT_FALSE(wordActiveDocument(copyDocs));  // each question closed after copying
  QStringList blocks = paperBlocks();
  blocks.removeAll(QString());  // the empty paragraphs pictures stand in
  EXPECT_EQ(blocks, (QStringList{"一、选择题", "题文3.doc", "[表]", "题文1.doc", "[表]", "二、填空题", "题文4.doc",
                                 "[表]", "三、解答题"}))
      << blocks.join(QLatin1Char('|')).toStdString();
  // "美化" gave the headings the template's heading style.
  const QStringList styles = testsupport::paragraphStyles(*paper->document());
  EXPECT_GE(styles.count(QStringLiteral("题型标题")), 3) << styles.join(QLatin1Char('|')).toStdString();
}

TEST_F(PublishOffice, APublishedPaperHoldsItsQuestionsTablesPicturesAndFormulasWhole) {
  // A question of four parts: a table, a picture and a formula among them.
  const QString rich = bank::documentPath(questionFolder(), QStringLiteral("6.doc"));
  ASSERT_TRUE(testsupport::writeSourceDocument(*copyApp->connection(), rich));
  ASSERT_TRUE(testsupport::addQuestionRecord(bankFiles->files, {"6.doc", "填空题", "解方程", ""}));
  const QStringList types = {QStringLiteral("选择题"), QStringLiteral("填空题")};
  const PublishPlan plan = planPaper(bankFiles->files.questionTable, types, {"1.doc", "6.doc", "2.doc"});
  ASSERT_EQ(publishToWord(pairs(), plan, questionFolder()), PublishOutcome::Published);
  auto paper = wordActiveDocument(paperDocs);
  ASSERT_TRUE(paper);
  const QString saved = folder->makeFolder(QStringLiteral("papers")) + QStringLiteral("/paper.doc");
  ASSERT_TRUE(testsupport::saveAsByHand(*paper->document(), saved));
  const auto content = testsupport::readDocument(*copyApp->connection(), saved);
  ASSERT_TRUE(content.loaded);
  EXPECT_EQ(content.tables, 3);    // one in each small question, one in the large
  EXPECT_EQ(content.pictures, 3);  // likewise
  EXPECT_EQ(content.formulas, 1);
  const QStringList styles = testsupport::paragraphStyles(*paper->document());
  // Two type headings, and the two the large question carries itself.
  EXPECT_EQ(styles.count(QStringLiteral("题型标题")), 4) << styles.join(QLatin1Char('|')).toStdString();
}

// What a paper looked like when each question was opened in the copy Word,
// copied whole, closed and pasted: the same headings, then "美化".
QStringList pastedPaper(WordApp& app, const PublishPlan& plan, const QString& questionFolder) {
  WordDocs paper, copy;
  if (!wordBindDocuments(paper, app, true) || !wordBindDocuments(copy, app, false)) return {};
  if (auto document = wordActiveDocument(paper)) document->setAttachedTemplate(programFile(kTemplateName));
  for (const PlannedSection& section : plan) {
    wordTypeText(paper, 0, section.heading);
    wordTypeText(paper, 1, QString());
    for (const PlannedQuestion& q : section.questions) {
      if (!wordOpenDocument(copy, bank::documentPath(questionFolder, q.document))) continue;
      if (auto document = wordActiveDocument(copy)) document->setAttachedTemplate(programFile(kTemplateName));
      wordRunMacro(copy, QStringLiteral("全部复制"));
      wordCloseDocuments(copy);
      wordRunMacro(paper, QStringLiteral("粘贴"));
    }
  }
  wordRunMacro(paper, QStringLiteral("美化"));
  auto document = wordActiveDocument(paper);
  const QStringList look = document ? testsupport::formattingOf(*document->document()) : QStringList{};
  wordCloseDocuments(paper);
  return look;
}

TEST_F(PublishOffice, EachQuestionLooksInThePaperAsCopyingAndPastingItGave) {
  // Runs and paragraphs of a look of their own, lists numbered by Writer in
  // two questions, a table, a picture and a formula; and a file that is no
  // document, which both leave out.
  const auto& f = bankFiles->files;
  for (const char* document : {"7.doc", "8.doc"})
    ASSERT_TRUE(testsupport::writeFormattedQuestionDocument(
        *copyApp->connection(), bank::documentPath(questionFolder(), QString::fromUtf8(document)),
        QStringLiteral("题文") + QString::fromUtf8(document)));
  ASSERT_TRUE(testsupport::writeSourceDocument(*copyApp->connection(),
                                               bank::documentPath(questionFolder(), QStringLiteral("9.doc"))));
  QFile noise(bank::documentPath(questionFolder(), QStringLiteral("10.doc")));
  ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
  noise.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(300, '\x07'));
  noise.close();
  for (const char* document : {"7.doc", "8.doc", "9.doc", "10.doc"})
    ASSERT_TRUE(testsupport::addQuestionRecord(f, {QString::fromUtf8(document), "填空题", "解方程", ""}));
  const QStringList types = {QStringLiteral("选择题"), QStringLiteral("填空题")};
  const PublishPlan plan =
      planPaper(f.questionTable, types, {"7.doc", "1.doc", "10.doc", "9.doc", "8.doc", "3.doc"});

  ASSERT_EQ(publishToWord(pairs(), plan, questionFolder()), PublishOutcome::Published);
  auto paper = wordActiveDocument(paperDocs);
  ASSERT_TRUE(paper);
  const QStringList published = testsupport::formattingOf(*paper->document());
  const QStringList pasted = pastedPaper(*copyApp, plan, questionFolder());
  ASSERT_FALSE(pasted.isEmpty());
  EXPECT_EQ(published, pasted) << "published:\n"
                               << published.join(QLatin1Char('\n')).toStdString() << "\npasted:\n"
                               << pasted.join(QLatin1Char('\n')).toStdString();
  // The look is the questions' own, not lost on the way.
  EXPECT_TRUE(published.join(QLatin1Char('\n')).contains(QStringLiteral("«粗体红色大字»")));
  EXPECT_GE(published.filter(QStringLiteral("第一项")).size(), 2);
}

TEST_F(PublishOffice, AWizardPaperHasItsHeaderAndASourceLineAfterEachQuestion) {
  // A question still open for editing in the paper Word: told, shut, nothing published.
  ASSERT_TRUE(wordStart(paperApp));
  ASSERT_TRUE(wordBindDocuments(paperDocs, paperApp, true));
  const QStringList types = {QStringLiteral("填空题"), QStringLiteral("选择题")};
  const PublishPlan plan = planPaper(bankFiles->files.questionTable, types, {"1.doc", "2.doc", "3.doc"});
  PublishExtras extras;
  extras.header = PaperHeaderLines{QStringLiteral("青禾县高中"), QStringLiteral("2011-2012学年上学期"),
                                   QStringLiteral("高三"), QStringLiteral("月考"), QStringLiteral("柯岚")};
  extras.showSource = true;
  EXPECT_EQ(publishToWord(pairs(), plan, questionFolder(), extras), PublishOutcome::EditorWordClosed);
  EXPECT_EQ(wordStarted(paperApp), 0);
  ASSERT_EQ(ui::boxscript::shown().size(), 1u);
  EXPECT_EQ(ui::boxscript::shown()[0].text, QStringLiteral("Word文档已创建，请先关闭当前文档!"));
  EXPECT_EQ(ui::boxscript::shown()[0].title, QStringLiteral("错误！"));

  ASSERT_EQ(publishToWord(pairs(), plan, questionFolder(), extras), PublishOutcome::Published);
  QStringList blocks = paperBlocks();
  blocks.removeAll(QString());
  EXPECT_EQ(blocks, (QStringList{"青禾县高中2011-2012学年上学期高三月考", "命题人：柯岚", "一、填空题", "题文2.doc",
                                 "[表]", "（）", "二、选择题", "题文1.doc", "[表]", "（课本第一章）", "题文3.doc", "[表]",
                                 "（期中卷）"}))
      << blocks.join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace quorlin::workbench
