// 帮助主题 in the main window's own Word and the about window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <signal.h>

#include "OfficeTestSupport.h"
#include "app/HelpAndAbout.h"
#include "app/MainWindow.h"
#include "app/Routines.h"
#include "platform/ProgramFolder.h"
#include "platform/office/OfficeConnection.h"
#include "support/TestFolders.h"

namespace quorlin::app {
namespace {

using namespace office;

TEST(Help, EveryChoiceShowsHelpInAFreshWord) {
  testsupport::ProgramFolderFixture folder;
  MainWindow main;
  showHelp(main);
  ASSERT_EQ(wordStarted(main.wordApp1()), 1);
  auto doc = wordActiveDocument(main.wordDocs1());
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->path(), programFile(kHelpName));
  const pid_t first = main.wordApp1().connection()->pid();
  showHelp(main);
  ASSERT_EQ(wordStarted(main.wordApp1()), 1);
  const pid_t second = main.wordApp1().connection()->pid();
  EXPECT_NE(first, second);
  EXPECT_FALSE(testsupport::processExists(first));
  quitWord(main);
  EXPECT_EQ(wordStarted(main.wordApp1()), 0);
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
