// 帮助主题 in the main window's own Word and the about window.
#include <gtest/gtest.h>

#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>

#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <signal.h>

#include "OfficeTestSupport.h"
#include "app/HelpAndAbout.h"
#include "app/MainWindow.h"
#include "app/Routines.h"
#include "platform/ProgramFolder.h"
#include "platform/office/OfficeConnection.h"
#include "platform/office/OfficeLeftovers.h"
#include "platform/ui/Boxes.h"
#include "support/TestFolders.h"

namespace quorlin::app {
namespace {

using namespace office;

pid_t helpPid(MainWindow& main) { return main.wordApp1().connection()->pid(); }

// help.doc is the active document of the main window's Word.
void expectHelpShown(MainWindow& main) {
  ASSERT_EQ(wordStarted(main.wordApp1()), 1);
  auto doc = wordActiveDocument(main.wordDocs1());
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->path(), programFile(kHelpName));
}

TEST(Help, EveryChoiceShowsHelpInAFreshWord) {
  testsupport::ProgramFolderFixture folder;
  MainWindow main;
  showHelp(main);
  expectHelpShown(main);
  const pid_t first = helpPid(main);
  showHelp(main);
  expectHelpShown(main);
  EXPECT_NE(helpPid(main), first);
  EXPECT_FALSE(testsupport::processExists(first));
  quitWord(main);
  EXPECT_EQ(wordStarted(main.wordApp1()), 0);
}

// The ways a help Word ends without the program: the process killed, or the
// teacher quitting it from its own menu.
struct EndedByHand {
  const char* name;
  void (*end)(OfficeConnection& office);
};

const EndedByHand kEndings[] = {
    {"killed", [](OfficeConnection& office) { ::kill(-office.pid(), SIGKILL); }},
    {"quit from its menu",
     [](OfficeConnection& office) {
       try {
         office.desktop()->terminate();
       } catch (const css::lang::DisposedException&) {
       }
     }},
};

TEST(Help, AfterTheHelpWordEndedByHandANewOneShowsHelp) {
  for (const EndedByHand& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    testsupport::ProgramFolderFixture folder;
    MainWindow main;
    showHelp(main);
    expectHelpShown(main);
    const pid_t first = helpPid(main);
    ending.end(*main.wordApp1().connection());
    EXPECT_TRUE(QTest::qWaitFor([&] { return wordStarted(main.wordApp1()) == 0; }, 5000));
    // Its lock on help.doc (left behind by the killed one) must not keep
    // the new Word from opening it.
    showHelp(main);
    expectHelpShown(main);
    EXPECT_NE(helpPid(main), first);
    EXPECT_FALSE(testsupport::processExists(first));
    quitWord(main);
  }
}

TEST(Help, KilledRightBeforeTheChoiceStillShowsHelp) {
  testsupport::ProgramFolderFixture folder;
  MainWindow main;
  showHelp(main);
  const pid_t first = helpPid(main);
  ::kill(-first, SIGKILL);
  showHelp(main);
  expectHelpShown(main);
  EXPECT_FALSE(testsupport::processExists(first));
  quitWord(main);
}

TEST(Help, RestartNeverLoopsWhenTheWordStillReadsStarted) {
  testsupport::ProgramFolderFixture folder;
  MainWindow main;
  showHelp(main);
  const pid_t first = helpPid(main);
  // A Word that will not quit: only the documents are let go.
  int quits = 0;
  showHelpDocument(main, [&quits](MainWindow& m) {
    ++quits;
    wordReleaseDocuments(m.wordDocs1());
  });
  EXPECT_EQ(quits, 1);
  expectHelpShown(main);
  EXPECT_EQ(helpPid(main), first);
  quitWord(main);
  EXPECT_FALSE(testsupport::processExists(first));
}

// Nothing of a help Writer is left: no process, no profile, no socket.
bool helpWriterGone(pid_t pid, const QString& pipe, const QString& profile) {
  if (testsupport::processExists(pid) || QFileInfo::exists(profile)) return false;
  for (const QString& socket : officeSocketFiles(pipe, profile))
    if (QFileInfo::exists(socket)) return false;
  return true;
}

// A visible Writer on a private X server: the teacher closes the help
// document, and the Writer ends by itself (no start window is left behind)
// with its files.
TEST(Help, TeacherClosedTheVisibleHelpWriter) {
  testsupport::VirtualDisplay display;
  ASSERT_TRUE(display.running());
  testsupport::ProgramFolderFixture folder;
  MainWindow main;
  showHelp(main);
  expectHelpShown(main);
  OfficeConnection& office = *main.wordApp1().connection();
  ASSERT_FALSE(office.headless());
  const pid_t first = office.pid();
  const QString pipe = office.pipeName(), profile = office.profile();
  ASSERT_TRUE(testsupport::dispatchOnFrame(office, 0, ".uno:CloseWin"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return wordStarted(main.wordApp1()) == 0; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return helpWriterGone(first, pipe, profile); }, 10000));
  showHelp(main);
  expectHelpShown(main);
  EXPECT_NE(helpPid(main), first);
  quitWord(main);
}

// A document the teacher made in the help Writer and typed into: choosing
// 帮助主题 again asks about it first. 取消 keeps that Writer with the
// document; 不保存 lets it end, and help opens in a new one.
TEST(Help, ChoosingHelpAgainAsksAboutWhatTheTeacherTypedThere) {
  testsupport::VirtualDisplay display;
  ASSERT_TRUE(display.running());
  testsupport::ProgramFolderFixture folder;
  ui::boxscript::start();
  MainWindow main;
  // However the test ends, the help Writer ends before its display.
  struct EndHelp {
    MainWindow& main;
    ~EndHelp() {
      quitWord(main);
      ui::boxscript::stop();
    }
  } endHelp{main};
  showHelp(main);
  expectHelpShown(main);
  const pid_t first = helpPid(main);
  auto typed = testsupport::typeIntoNewDocument(*main.wordApp1().connection(), QStringLiteral("我的笔记"));
  ASSERT_TRUE(typed);
  struct Case {
    const char* name;
    ui::BoxAnswer answer;
    bool writerStays;
  };
  for (const Case& c : {Case{"取消", ui::BoxAnswer::Cancel, true}, Case{"不保存", ui::BoxAnswer::No, false}}) {
    SCOPED_TRACE(c.name);
    ui::boxscript::clearShown();
    ui::boxscript::answer(c.answer);
    showHelp(main);
    const std::vector<ui::ShownBox> shown = ui::boxscript::shown();
    EXPECT_EQ(shown.size(), 1u);
    if (!shown.empty()) {
      EXPECT_EQ(shown[0].text, QStringLiteral("是否保存对“新文档”的更改？"));
      EXPECT_EQ(shown[0].buttons, ui::BoxButtons::SaveDiscardCancel);
    }
    EXPECT_EQ(testsupport::processExists(first), c.writerStays);
    EXPECT_EQ(testsupport::holdsUnsavedChanges(typed), c.writerStays);
    expectHelpShown(main);
    EXPECT_EQ(main.wordApp1().connection() && helpPid(main) == first, c.writerStays);
  }
}

// Help stays open when the program ends, as in Word, until the teacher
// closes it; then its Writer ends and takes its files with it.
TEST(Help, HelpOutlivesTheProgramUntilTheTeacherClosesIt) {
  testsupport::VirtualDisplay display;
  ASSERT_TRUE(display.running());
  testsupport::ProgramFolderFixture folder;
  pid_t pid = -1;
  QString pipe, profile;
  {
    MainWindow main;
    showHelp(main);
    expectHelpShown(main);
    pid = helpPid(main);
    pipe = main.wordApp1().connection()->pipeName();
    profile = main.wordApp1().connection()->profile();
  }  // the main window goes as the program ends
  QTest::qWait(1500);
  ASSERT_TRUE(testsupport::processExists(pid));
  {
    auto remote = connectToOffice(pipe);
    ASSERT_TRUE(remote);
    EXPECT_EQ(openDocumentCount(*remote), 1);
    ASSERT_TRUE(testsupport::dispatchOnFrame(*remote, 0, ".uno:CloseWin"));
    remote->bridge->dispose();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return helpWriterGone(pid, pipe, profile); }, 15000));
  if (testsupport::processExists(pid)) ::kill(-pid, SIGKILL);
}

TEST(About, OpensModelessWithItsLabel) {
  MainWindow main;
  showAboutWindow(main);
  auto* about = main.findChild<AboutWindow*>();
  ASSERT_TRUE(about);
  EXPECT_EQ(about->windowTitle(), QStringLiteral("关于"));
  EXPECT_EQ(about->size(), QSize(400, 298));
  EXPECT_FALSE(about->isModal());
  auto* label = about->findChild<QLabel*>(QStringLiteral("标签1"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), QStringLiteral("V2.1"));
  EXPECT_TRUE(label->font().bold());
}

}  // namespace
}  // namespace quorlin::app
