// The workbench window with real headless Writers: publishing a paper and the
// checked questions (the window closes, the paper stays open), and editing a
// question's document, whose saves rewrite the question's preview.
#include <gtest/gtest.h>

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <vector>

#include <functional>

#include "WorkbenchBank.h"
#include "entry/EntryBank.h"
#include "office/OfficeFixtures.h"
#include "office/OfficeTestSupport.h"
#include "platform/files/Files.h"
#include "platform/office/OfficeConnection.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/office/WordFront.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperFolder.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/PublishToWord.h"
#include "workbench/QuestionListModel.h"

namespace quorlin::workbench {
namespace {

using namespace office;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
namespace boxscript = ui::boxscript;

// The top-level blocks of every document open in an office: a paragraph's
// text, "[表]" for a table; empty paragraphs left out.
QStringList openDocumentBlocks(OfficeConnection& office) {
  QStringList out;
  try {
    // Every UNO call runs under a CallWatch on the connection. Any exception ends the walk and
    // returns what was collected, so a failed read shows up as a mismatched list instead of
    // aborting the test.
    CallWatch watch(office);
    Reference<css::container::XEnumerationAccess> components(office.desktop()->getComponents(), UNO_QUERY_THROW);
    auto docs = components->createEnumeration();
    while (docs->hasMoreElements()) {
      Reference<css::text::XTextDocument> text(docs->nextElement(), UNO_QUERY);
      // Components that are not text documents give an empty reference and are skipped.
      if (!text.is()) continue;
      Reference<css::container::XEnumerationAccess> access(text->getText(), UNO_QUERY_THROW);
      auto en = access->createEnumeration();
      while (en->hasMoreElements()) {
        Reference<css::uno::XInterface> element(en->nextElement(), UNO_QUERY);
        // A table is tested for before its text is read, since only paragraphs are read as text
        // ranges.
        if (Reference<css::text::XTextTable>(element, UNO_QUERY).is()) {
          out << QStringLiteral("[表]");
          continue;
        }
        const rtl::OUString s = Reference<css::text::XTextRange>(element, UNO_QUERY_THROW)->getString();
        // OUString holds UTF-16, copied into a QString by length; empty paragraphs add nothing.
        if (s.getLength() > 0) out << QString::fromUtf16(reinterpret_cast<const char16_t*>(s.getStr()), s.getLength());
      }
    }
  } catch (...) {
  }
  return out;
}

class WorkbenchOffice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One Writer writes the three question documents once for the whole suite; each test copies
    // them into its own bank.
    sources = new testsupport::ProgramFolderFixture;
    WordApp writer;
    ASSERT_TRUE(wordStart(writer));
    const QString docs = sources->makeFolder(QStringLiteral("docs"));
    for (const char* name : {"1.doc", "2.doc", "3.doc"}) {
      const QString document = QString::fromUtf8(name);
      // Each document's text is 题文 plus its name, such as 题文1.doc, which is what a published paper
      // shows for it.
      ASSERT_TRUE(testsupport::writeQuestionDocument(*writer.connection(), docs + "/" + document,
                                                     QStringLiteral("题文") + document));
    }
  }
  static void TearDownTestSuite() {
    delete sources;
    sources = nullptr;
  }
  void SetUp() override {
    bank_ = testsupport::makeEntryBank(folder_);
    const QDir docs(sources->root() + QStringLiteral("/docs"));
    for (const QString& name : docs.entryList(QDir::Files))
      ASSERT_TRUE(files::copyFile(docs.filePath(name), bank::documentPath(files().questionFolder, name)));
    // 1.doc is filed twice, under 解方程 and 列方程, so it appears as rows 0 and 2; every preview starts
    // as 题 plus the document name.
    ASSERT_TRUE(testsupport::addQuestionRecord(files(), {"1.doc", "选择题", "解方程", "甲"}));
    ASSERT_TRUE(testsupport::addQuestionRecord(files(), {"2.doc", "填空题", "解方程", "乙"}));
    ASSERT_TRUE(testsupport::addQuestionRecord(files(), {"1.doc", "选择题", "列方程", "甲"}));
    ASSERT_TRUE(testsupport::addQuestionRecord(files(), {"3.doc", "解答题", "列方程", "丙"}));
    boxscript::start();
    PaperWorkbenchWindow::forgetListRefreshRoutines();
    window_ = std::make_unique<PaperWorkbenchWindow>(WorkbenchKind::Manual, &main_);
    window_->show();
    auto& catalogue = w().catalogueTreeBinding();
    catalogue.widget()->setCurrentItem(catalogue.itemAt(2));  // every question
    // Four rows, one for each record, not one for each question.
    ASSERT_EQ(w().questionModel().rowCount(), 4);
  }
  void TearDown() override {
    // The window is reset first, so whatever Writers its close hands to the application exist
    // before they are deleted below.
    window_.reset();
    // The Writers the closed windows handed to the application.
    for (WordApp* kept : QCoreApplication::instance()->findChildren<WordApp*>(QString(), Qt::FindDirectChildrenOnly))
      delete kept;
    boxscript::stop();
    table::tables().closeAllTables();
  }
  const bank::SubjectFiles& files() const { return bank_.files; }
  PaperWorkbenchWindow& w() { return *window_; }
  // The one Writer a closed window left running.
  WordApp* keptWriter() {
    const auto kept = QCoreApplication::instance()->findChildren<WordApp*>(QString(), Qt::FindDirectChildrenOnly);
    // Null unless the application has exactly one WordApp as a direct child and that Writer
    // reports itself started.
    return kept.size() == 1 && wordStarted(*kept[0]) == 1 ? kept[0] : nullptr;
  }
  QStringList column(int field) const {
    QStringList out;
    // Fields count from 0 here: 11 is the preview and 12 the check mark.
    for (const QStringList& r : testsupport::questionRecords(files())) out << r[field];
    return out;
  }

  static testsupport::ProgramFolderFixture* sources;
  testsupport::ProgramFolderFixture folder_;
  testsupport::EntryBank bank_;
  QWidget main_;
  std::unique_ptr<PaperWorkbenchWindow> window_;
};
testsupport::ProgramFolderFixture* WorkbenchOffice::sources = nullptr;

TEST_F(WorkbenchOffice, APublishedPaperStaysOpenAfterTheWindowCloses) {
  boxscript::answerText(QStringLiteral("期中"));
  w().newPaper();
  // Questions are added in reverse type order, so the paper's sections cannot follow the order of
  // adding.
  for (int row : {3, 1, 0}) {  // 3.doc 解答题, 2.doc 填空题, 1.doc 选择题
    w().selectRow(row);
    w().addQuestionToPaper();
  }
  w().publishPaper();

  // A published paper closes the window as accepted and leaves the main window up.
  EXPECT_FALSE(w().isVisible());
  EXPECT_EQ(w().result(), QDialog::Accepted);
  EXPECT_TRUE(main_.isVisible());
  EXPECT_EQ(wordStarted(w().wordApp2()), 0);  // the copy Writer was quit
  WordApp* paper = keptWriter();
  ASSERT_NE(paper, nullptr);
  // Sections follow the type order 选择题, 填空题, 解答题, each question's text followed by a table.
  EXPECT_EQ(openDocumentBlocks(*paper->connection()),
            (QStringList{"一、选择题", "题文1.doc", "[表]", "二、填空题", "题文2.doc", "[表]", "三、解答题",
                         "题文3.doc", "[表]"}));
  bank::NumberedTree stored = makePaperTree();
  ASSERT_TRUE(loadPaperFolder(stored, files().paperFolderTable));
  // The stored paper, node 1, keeps the order of adding, 3.doc 2.doc 1.doc, unlike the published
  // sections.
  EXPECT_EQ(paperQuestions(stored, 1), (QStringList{"3.doc", "2.doc", "1.doc"}));
}

// Once publishing ends the paper's Writer window is asked to come to the
// front, after the main window is up again: nothing of the program's is
// put over it.
TEST_F(WorkbenchOffice, ThePaperComesInFrontOfTheMainWindowOncePublished) {
  std::vector<QStringList> asked;
  bool mainUp = false;
  // Each bring-to-front request records the document's blocks and whether the main window was
  // visible and exposed at that moment.
  setBringToFrontObserver([&](const WordDocument& document) {
    asked.push_back(testsupport::blocksOf(*document.document()));
    mainUp = main_.isVisible() && main_.windowHandle() && main_.windowHandle()->isExposed();
  });
  boxscript::answerText(QStringLiteral("期中"));
  w().newPaper();
  w().selectRow(0);  // 1.doc 选择题
  w().addQuestionToPaper();
  w().publishPaper();
  // Waits up to 100 × 20 ms = 2 s, since the request may come after publishPaper returns.
  for (int wait = 0; wait < 100 && asked.empty(); ++wait) QTest::qWait(20);
  // Cleared before any assertion can return, so no later request calls into this test's destroyed
  // locals.
  setBringToFrontObserver({});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].contains(QStringLiteral("一、选择题"))) << asked[0].join('|').toStdString();
  EXPECT_TRUE(asked[0].contains(QStringLiteral("题文1.doc"))) << asked[0].join('|').toStdString();
  EXPECT_TRUE(mainUp);
}

TEST_F(WorkbenchOffice, CheckedQuestionsArePublishedOnceAndTheLaterMarksCleared) {
  QuestionListModel& model = w().questionModel();
  for (int row : {2, 3}) model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
  // Checking 1.doc's row 2 and 3.doc's row 3 leaves marks on both 1.doc records and on 3.doc's.
  EXPECT_EQ(column(12), (QStringList{"1", "0", "1", "1"}));
  w().publishCheckedQuestions();

  EXPECT_FALSE(w().isVisible());
  // After publishing, 1.doc keeps its mark only on its first record.
  EXPECT_EQ(column(12), (QStringList{"1", "0", "0", "1"}));
  WordApp* paper = keptWriter();
  ASSERT_NE(paper, nullptr);
  // 2.doc is unchecked, so 填空题 stands as a heading with nothing under it.
  EXPECT_EQ(openDocumentBlocks(*paper->connection()),
            (QStringList{"一、选择题", "题文1.doc", "[表]", "二、填空题", "三、解答题", "题文3.doc", "[表]"}));
}

TEST_F(WorkbenchOffice, SavingAnEditedQuestionRewritesItsPreviewInEveryRecord) {
  w().selectRow(2);  // 1.doc
  w().editQuestionDocument();
  ASSERT_EQ(wordStarted(w().wordApp1()), 1);
  auto active = wordActiveDocument(w().wordDocs1());
  ASSERT_TRUE(active);
  const QString path = bank::documentPath(files().questionFolder, QStringLiteral("1.doc"));
  EXPECT_EQ(active->path(), path);
  EXPECT_TRUE(active->attachedTemplate().endsWith(QStringLiteral("opendoc.dot")));

  // The teacher types, picks another row meanwhile, and saves.
  wordTypeText(w().wordDocs1(), 0, QStringLiteral("改过的 "));
  // Another row is now current, so the preview rewrite has to go by the saved document, not the
  // selected row.
  w().selectRow(1);
  ASSERT_TRUE(testsupport::saveAsByHand(*active->document(), path));
  // The rewrite follows the save asynchronously; this waits up to 20 s for record 1's preview to
  // leave 题1.doc.
  QTRY_VERIFY_WITH_TIMEOUT(column(11)[0] != QStringLiteral("题1.doc"), 20000);
  const QStringList previews = column(11);
  // Spaces are dropped as the preview is made: "改过的 " typed before "题文1.doc" gives 改过的题文1.doc.
  EXPECT_TRUE(previews[0].startsWith(QStringLiteral("改过的题文1.doc"))) << previews[0].toStdString();
  EXPECT_EQ(previews[2], previews[0]);
  EXPECT_EQ(previews[1], QStringLiteral("题2.doc"));
  EXPECT_EQ(previews[3], QStringLiteral("题3.doc"));
  EXPECT_EQ(w().questionModel().cellText(0, kPreviewColumn), previews[0]);  // the list refilled

  // Saved elsewhere, the question's own document is unchanged: no record changes.
  wordTypeText(w().wordDocs1(), 0, QStringLiteral("另存的"));
  const QString elsewhere = folder_.makeFolder(QStringLiteral("别处")) + QStringLiteral("/副本.doc");
  ASSERT_TRUE(testsupport::saveAsByHand(*active->document(), elsewhere));
  // Gives a rewrite 1.5 s to happen; the previews must still be the ones saved above.
  QTest::qWait(1500);
  EXPECT_EQ(column(11), previews);

  // 修改试题 on another row shuts the first Writer down and opens the new question.
  const pid_t first = w().wordApp1().connection()->pid();
  // Releases the test's reference to the first Writer's document before that Writer is ended.
  active.reset();
  w().selectRow(1);  // 2.doc; the refill dropped the current row
  w().editQuestionDocument();
  EXPECT_FALSE(testsupport::processExists(first));
  ASSERT_EQ(wordStarted(w().wordApp1()), 1);
  EXPECT_EQ(wordActiveDocument(w().wordDocs1())->path(),
            bank::documentPath(files().questionFolder, QStringLiteral("2.doc")));
}

// However a test ends, the editing Writer ends before its display.
struct EditorEnds {
  PaperWorkbenchWindow& window;
  // Each test declares it after its VirtualDisplay, so it is destroyed first: the editor Writer
  // ends while its display still runs, even when an ASSERT returns early.
  ~EditorEnds() { closeEditorWord(window.wordApp1(), window.wordDocs1()); }
};

// A document the teacher made in the Writer editing a question and typed
// into: 修改试题 on another row, and publishing, ask about it before they end
// that Writer. 取消 keeps the Writer with the document (nothing else
// happens); 不保存 lets it end.
TEST_F(WorkbenchOffice, EndingTheEditingWriterAsksAboutWhatTheTeacherTypedThere) {
  testsupport::VirtualDisplay display;
  // The editing Writer is not headless, so it needs a display.
  ASSERT_TRUE(display.running());
  const EditorEnds endEditor{w()};
  const auto activePath = [this] {
    auto active = wordActiveDocument(w().wordDocs1());
    // "(none)" stands for no active document, so a failed comparison still prints something.
    return active ? active->path() : QStringLiteral("(none)");
  };
  struct Way {
    const char* name;
    std::function<void()> end;
  };
  const Way ways[] = {
      {"修改试题",
       [this] {
         w().selectRow(1);
         w().editQuestionDocument();
       }},
      {"发布试卷", [this] { w().publishCheckedQuestions(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // After 不保存 the Writer has ended, so each way first reopens 1.doc (row 2) in a new editor.
    if (wordStarted(w().wordApp1()) != 1) {
      w().selectRow(2);
      w().editQuestionDocument();
    }
    ASSERT_EQ(wordStarted(w().wordApp1()), 1);
    ASSERT_FALSE(w().wordApp1().connection()->headless());
    const pid_t editor = w().wordApp1().connection()->pid();
    const QString edited = activePath();
    // An untitled document, which the box names 新文档, holds the teacher's unsaved text.
    auto typed = testsupport::typeIntoNewDocument(*w().wordApp1().connection(), QStringLiteral("老师自己的笔记"));
    ASSERT_TRUE(typed);
    // Each way runs twice: 取消 must keep the Writer, the unsaved text and the edited question, with
    // no copy Writer started; then 不保存 lets the Writer end.
    for (const auto& [answer, writerStays] : {std::pair{ui::BoxAnswer::Cancel, true}, {ui::BoxAnswer::No, false}}) {
      SCOPED_TRACE(writerStays ? "取消" : "不保存");
      boxscript::clearShown();
      boxscript::answer(answer);
      way.end();
      const std::vector<ui::ShownBox> shown = boxscript::shown();
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown[0].text, QStringLiteral("是否保存对“新文档”的更改？"));
      EXPECT_EQ(shown[0].buttons, ui::BoxButtons::SaveDiscardCancel);
      EXPECT_EQ(testsupport::processExists(editor), writerStays);
      EXPECT_EQ(testsupport::holdsUnsavedChanges(typed), writerStays);
      if (writerStays) {
        EXPECT_EQ(shown.size(), 1u) << "nothing else happens";
        EXPECT_EQ(activePath(), edited);
        EXPECT_EQ(wordStarted(w().wordApp2()), 0);
      }
    }
  }
}

// The edited question saved in answer to that question: its preview is
// rewritten, as after a save the teacher makes in Writer, before the Writer
// ends.
TEST_F(WorkbenchOffice, TheEditedQuestionSavedOnTheWayOutGetsItsPreview) {
  testsupport::VirtualDisplay display;
  ASSERT_TRUE(display.running());
  const EditorEnds endEditor{w()};
  struct Way {
    QString name;
    std::function<void()> end;
  };
  const Way ways[] = {
      {QStringLiteral("修改试题"),
       [this] {
         w().selectRow(1);
         w().editQuestionDocument();
       }},
      {QStringLiteral("发布试卷"), [this] { w().publishCheckedQuestions(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name.toStdString());
    // Each way starts with no editor running, then opens 1.doc again.
    closeEditorWord(w().wordApp1(), w().wordDocs1());
    w().selectRow(2);  // 1.doc
    w().editQuestionDocument();
    ASSERT_EQ(wordStarted(w().wordApp1()), 1);
    // The way's name goes into the typed text, so each way's preview can be told apart.
    wordTypeText(w().wordDocs1(), 0, QStringLiteral("改过的") + way.name);
    boxscript::clearShown();
    // 是 saves 1.doc on the way out.
    boxscript::answer(ui::BoxAnswer::Yes);
    way.end();
    ASSERT_FALSE(boxscript::shown().empty());
    EXPECT_EQ(boxscript::shown()[0].text, QStringLiteral("是否保存对“1.doc”的更改？"));
    const QStringList previews = column(11);
    // No wait here: the preview has to be rewritten by the time way.end returns.
    EXPECT_TRUE(previews[0].startsWith(QStringLiteral("改过的") + way.name)) << previews[0].toStdString();
    // Both records of 1.doc get the new preview, while 2.doc keeps 题2.doc.
    EXPECT_EQ(previews[2], previews[0]);
    EXPECT_EQ(previews[1], QStringLiteral("题2.doc"));
  }
}

}  // namespace
}  // namespace quorlin::workbench
