// The wizard's road end to end with a real headless LibreOffice: the draw
// table's picks in the wizard's workbench, step 3 with 显示来源, and the
// published paper with its header and source lines; a Writer lost on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <signal.h>

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include "office/OfficeTestSupport.h"
#include "workbench/WorkbenchBank.h"
#include "workbench/WriterLoss.h"
#include "entry/EntryBank.h"
#include "office/OfficeFixtures.h"
#include "platform/files/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/office/OfficeConnection.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/office/WordFront.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "wizard/Draw.h"
#include "wizard/PaperHeaderStep.h"
#include "wizard/WizardWorkbench.h"
#include "workbench/PublishToWord.h"

namespace quorlin::wizard {
namespace {

using css::uno::Reference;
using testsupport::blocksOf;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

QString u(const char* s) { return QString::fromUtf8(s); }

// Reads the paper out of the window's paper Word as the window closes, before
// its closing lets go of that Word.
// Once the header step shows (modal, from the 试卷 menu), ticks its source
// box when asked and presses 发布.
void publishOnceTheHeaderStepShows(bool showSource) {
  QTimer::singleShot(0, [showSource] {
    auto* step = qobject_cast<PaperHeaderStep*>(QApplication::activeModalWidget());
    ASSERT_NE(step, nullptr);
    if (showSource) step->showSourceCheck->click();
    step->publishButton->click();
  });
}

class PaperAtClose : public QObject {
 public:
  explicit PaperAtClose(workbench::PaperWorkbenchWindow& w) : window_(w) { w.installEventFilter(this); }
  QStringList blocks;
  bool closed = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Close && !closed) {
      closed = true;
      if (auto paper = office::wordActiveDocument(window_.wordDocs1())) blocks = blocksOf(*paper->document());
    }
    return false;
  }

 private:
  workbench::PaperWorkbenchWindow& window_;
};

TEST(WizardPublishOffice, TheWizardPaperIsPublishedWithItsHeaderAndSourceLines) {
  testsupport::ProgramFolderFixture folder;
  const testsupport::EntryBank bank = testsupport::makeEntryBank(folder);  // 选择题, 填空题, 解答题
  ui::boxscript::start();

  struct Q {
    const char* document;
    const char* type;
    const char* source;
  };
  for (const Q& q : {Q{"1.doc", "选择题", "课本 第一章"}, Q{"2.doc", "填空题", ""}, Q{"3.doc", "选择题", "期中 卷"},
                     Q{"4.doc", "填空题", "练习"}})
    ASSERT_TRUE(testsupport::addQuestionRecord(bank.files, {u(q.document), u(q.type), u("解方程"), u(q.source)}));
  // The last draw: 3.doc, 2.doc and 1.doc picked, 4.doc a candidate left.
  auto& t = table::tables();
  ASSERT_TRUE(t.openTable(drawTablePath()));
  t.removeAllRecords();
  for (const auto& [picked, document] : {std::pair{true, "3.doc"}, {false, "4.doc"}, {true, "2.doc"}, {true, "1.doc"}})
    t.appendRecord({table::Value(picked), table::Value(u(document))});
  t.closeTable();

  QWidget main;
  main.show();
  QPointer<workbench::PaperWorkbenchWindow> w = openWizardWorkbench(&main);
  ASSERT_FALSE(w.isNull());
  // The question documents are written by the window's copy Word; publishing places them without it.
  ASSERT_TRUE(office::wordStart(w->wordApp2()));
  for (const char* document : {"1.doc", "2.doc", "3.doc"})
    ASSERT_TRUE(testsupport::writeQuestionDocument(*w->wordApp2().connection(),
                                                   bank::documentPath(bank.files.questionFolder, u(document)),
                                                   u("题文") + u(document)));

  PaperAtClose paper(*w);
  // The published paper is asked to the front once the main window is up.
  std::vector<QStringList> broughtForward;
  office::setBringToFrontObserver(
      [&](const office::WordDocument& document) { broughtForward.push_back(blocksOf(*document.document())); });
  publishOnceTheHeaderStepShows(true);
  w->publishPaperMenu();
  EXPECT_TRUE(paper.closed);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(ui::boxscript::shown().empty());
  for (int wait = 0; wait < 100 && broughtForward.empty(); ++wait) QTest::qWait(20);
  office::setBringToFrontObserver({});
  ASSERT_EQ(broughtForward.size(), 1u);
  EXPECT_TRUE(broughtForward[0].contains(u("命题人：柯岚"))) << broughtForward[0].join('|').toStdString();

  QStringList blocks = paper.blocks;
  blocks.removeAll(QString());  // the empty paragraphs pictures stand in
  EXPECT_EQ(blocks, (QStringList{u("青禾县高中2011-2012学年上学期高三月考"), u("命题人：柯岚"), u("一、选择题"),
                                 u("题文3.doc"), u("[表]"), u("（期中卷）"), u("题文1.doc"), u("[表]"),
                                 u("（课本第一章）"), u("二、填空题"), u("题文2.doc"), u("[表]"), u("（）"),
                                 u("三、解答题")}))
      << blocks.join(QLatin1Char('|')).toStdString();
  const QString config = programFile(kAppConfigName);
  EXPECT_EQ(ini::readValue(config, u("卷头信息"), u("命题人")), u("柯岚"));
  EXPECT_EQ(ini::readValue(config, u("卷头信息"), u("显示来源")), u("真"));
  ui::boxscript::stop();
}

TEST(WizardPublishOffice, AWriterLostWhilePublishingLeavesStepTwoOpenAndTellsTheTeacher) {
  testsupport::ProgramFolderFixture folder;
  const testsupport::EntryBank bank = testsupport::makeEntryBank(folder);
  ui::boxscript::start();
  {
    office::WordApp writer;
    ASSERT_TRUE(office::wordStart(writer));
    ASSERT_TRUE(testsupport::writeQuestionDocument(*writer.connection(), folder.root() + u("/q.doc"), u("题文")));
  }
  auto& t = table::tables();
  ASSERT_TRUE(t.openTable(drawTablePath()));
  t.removeAllRecords();
  t.closeTable();
  for (int i = 1; i <= 40; ++i) {
    const QString document = QStringLiteral("%1.doc").arg(i);
    ASSERT_TRUE(files::copyFile(folder.root() + u("/q.doc"), bank::documentPath(bank.files.questionFolder, document)));
    ASSERT_TRUE(testsupport::addQuestionRecord(bank.files, {document, u("选择题"), u("解方程"), u("")}));
    ASSERT_TRUE(t.openTable(drawTablePath()));
    t.appendRecord({table::Value(true), table::Value(document)});
    t.closeTable();
  }

  QWidget main;
  main.show();
  QPointer<workbench::PaperWorkbenchWindow> w = openWizardWorkbench(&main);
  ASSERT_FALSE(w.isNull());
  testsupport::WriterLoss loss(SIGKILL, bank.files.questionFolder);
  publishOnceTheHeaderStepShows(false);
  w->publishPaperMenu();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(loss.sent()) << "publishing ended before the Writer was lost";
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(ui::boxscript::shown().size(), 1u);
  EXPECT_EQ(ui::boxscript::shown()[0].title, u("错误！"));
  EXPECT_TRUE(loss.started().empty());
  delete w.data();
  ui::boxscript::stop();
}

// The wizard's 发布试卷 while a question is open for editing in a Writer the
// teacher sees, with a document of theirs typed into there: it asks about
// that document first, and 取消 publishes nothing and keeps that Writer.
TEST(WizardPublishOffice, PublishingAsksAboutWhatTheTeacherTypedInTheEditingWriter) {
  testsupport::ProgramFolderFixture folder;
  const testsupport::EntryBank bank = testsupport::makeEntryBank(folder);
  ui::boxscript::start();
  const QString question = bank::documentPath(bank.files.questionFolder, u("1.doc"));
  {
    office::WordApp writer;
    ASSERT_TRUE(office::wordStart(writer));
    ASSERT_TRUE(testsupport::writeQuestionDocument(*writer.connection(), question, u("题文")));
  }
  ASSERT_TRUE(testsupport::addQuestionRecord(bank.files, {u("1.doc"), u("选择题"), u("解方程"), u("")}));
  auto& t = table::tables();
  ASSERT_TRUE(t.openTable(drawTablePath()));
  t.removeAllRecords();
  t.appendRecord({table::Value(true), table::Value(u("1.doc"))});
  t.closeTable();

  testsupport::VirtualDisplay display;
  ASSERT_TRUE(display.running());
  QWidget main;
  main.show();
  QPointer<workbench::PaperWorkbenchWindow> w = openWizardWorkbench(&main);
  ASSERT_FALSE(w.isNull());
  // However the test ends, the editing Writer ends before its display.
  struct EndEditor {
    QPointer<workbench::PaperWorkbenchWindow>& window;
    ~EndEditor() {
      if (window) workbench::closeEditorWord(window->wordApp1(), window->wordDocs1());
      delete window.data();
      ui::boxscript::stop();
    }
  } endEditor{w};
  auto& catalogue = w->catalogueTreeBinding();
  catalogue.widget()->setCurrentItem(catalogue.itemAt(2));  // every question
  w->selectRow(0);
  w->editQuestionDocument();
  ASSERT_EQ(office::wordStarted(w->wordApp1()), 1);
  ASSERT_FALSE(w->wordApp1().connection()->headless());
  const pid_t editor = w->wordApp1().connection()->pid();
  auto typed = testsupport::typeIntoNewDocument(*w->wordApp1().connection(), u("老师自己的笔记"));
  ASSERT_TRUE(typed);

  ui::boxscript::clearShown();
  ui::boxscript::answer(ui::BoxAnswer::Cancel);
  publishOnceTheHeaderStepShows(false);
  w->publishPaperMenu();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(ui::boxscript::shown().size(), 1u) << "the question only";
  EXPECT_EQ(ui::boxscript::shown()[0].text, u("是否保存对“新文档”的更改？"));
  EXPECT_TRUE(testsupport::processExists(editor));
  EXPECT_TRUE(testsupport::holdsUnsavedChanges(typed));
  EXPECT_EQ(office::wordStarted(w->wordApp2()), 0) << "nothing was published";
}

}  // namespace
}  // namespace quorlin::wizard
