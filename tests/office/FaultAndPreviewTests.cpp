// What the office layer survives (no LibreOffice, a killed or hung office)
// and the read-only preview.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <signal.h>

#include "OfficeFixtures.h"
#include "OfficeTestSupport.h"
#include "platform/office/OfficeConnection.h"
#include "platform/office/PreviewFrame.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/ui/Boxes.h"
#include "support/TestFolders.h"

namespace quorlin::office {
namespace {

using testsupport::ProgramFolderFixture;

// QUORLIN_SOFFICE points at a binary that does not exist, so the first start must fail, leave the
// app unstarted, and show the only message box of the whole test.
TEST(OfficeFaults, MissingLibreOfficeFailsTheStartWithOneMessageAndLaterCallsAtOnce) {
  qputenv("QUORLIN_SOFFICE", "/nonexistent/soffice.bin");
  ui::boxscript::clearShown();
  WordApp app;
  WordDocs docs;
  EXPECT_FALSE(wordStart(app));
  EXPECT_EQ(wordStarted(app), 0);
  // The timer starts only after the first failed start, so the 500 ms bound covers just the later
  // calls; they must fail at once without launching again or showing a second box.
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(wordStart(app));
  EXPECT_FALSE(wordBindDocuments(docs, app, true));
  EXPECT_FALSE(wordOpenDocument(docs, QStringLiteral("/nonexistent/a.doc")));
  EXPECT_FALSE(wordRunMacro(docs, QStringLiteral("保存")));
  // Neither call returns anything to check; the test needs only that they come back quickly and
  // show no box.
  wordTypeText(docs, 0, QStringLiteral("无处可写"));
  wordCloseDocuments(docs);
  EXPECT_LT(timer.elapsed(), 500);
  ASSERT_EQ(ui::boxscript::shown().size(), 1u);
  EXPECT_EQ(ui::boxscript::shown()[0].title, QStringLiteral("错误！"));
  EXPECT_TRUE(ui::boxscript::shown()[0].text.contains(QStringLiteral("LibreOffice")));
  qunsetenv("QUORLIN_SOFFICE");
}

class LiveOfficeFault : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wordStart(app));
    ASSERT_TRUE(wordBindDocuments(docs, app, true));
    // The pid is kept so TearDown can check that releasing the app ended the office process.
    pid = app.connection()->pid();
  }
  void TearDown() override {
    // The default timeout is put back first, so the release calls are not held to a short timeout
    // a test set.
    setCallTimeoutMs(defaultCallTimeout);
    wordReleaseDocuments(docs);
    wordReleaseApp(app);
    EXPECT_FALSE(testsupport::processExists(pid));
  }
  ProgramFolderFixture folder;
  WordApp app;
  WordDocs docs;
  pid_t pid = 0;
  // Read when the fixture is built, before any test body can change the timeout.
  const int defaultCallTimeout = callTimeoutMs();
};

TEST_F(LiveOfficeFault, KilledOfficeDropsTheStartedFlagAndCallsFail) {
  ::kill(-pid, SIGKILL);
  // The pause lets the connection notice the killed group before the started flag is read.
  QTest::qWait(200);
  EXPECT_EQ(wordStarted(app), 0);
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(wordRunMacro(docs, QStringLiteral("当前题")));
  EXPECT_FALSE(wordOpenDocument(docs, folder.file(QStringLiteral("opendoc.dot"))));
  wordTypeText(docs, 0, QStringLiteral("x"));
  wordCloseDocuments(docs);
  EXPECT_LT(timer.elapsed(), 2000);
  // A dead instance is replaced by a fresh one on the next start.
  ASSERT_TRUE(wordStart(app));
  EXPECT_EQ(wordStarted(app), 1);
  // The pid is updated so TearDown checks the fresh instance rather than the killed one.
  pid = app.connection()->pid();
}

// SIGSTOP freezes the office without ending it, so only the 1500 ms call timeout can make the open
// fail; 6000 ms leaves room beyond it, and a timed-out call must drop the started flag.
TEST_F(LiveOfficeFault, HungOfficeFailsTheCallWithinTheTimeout) {
  setCallTimeoutMs(1500);
  ::kill(pid, SIGSTOP);
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(wordOpenDocument(docs, folder.file(QStringLiteral("help.doc"))));
  EXPECT_LT(timer.elapsed(), 6000);
  QTest::qWait(100);
  EXPECT_EQ(wordStarted(app), 0);
}

TEST(PreviewFrame, ShowsTheDocumentsPagesAndStaysEmptyForWhatIsNone) {
  ProgramFolderFixture folder;
  ui::boxscript::clearShown();
  PreviewFrame frame;
  frame.resize(400, 500);
  const QString doc = folder.makeFolder(QStringLiteral("q")) + QStringLiteral("/1.doc");
  {
    WordApp app;
    ASSERT_TRUE(wordStart(app));
    ASSERT_TRUE(testsupport::writeQuestionDocument(*app.connection(), doc, QStringLiteral("1. 预览的题")));
  }
  ASSERT_TRUE(frame.framerOpen(doc, true, QStringLiteral("Word.Document")));
  EXPECT_GE(frame.pageCount(), 1);
  frame.show();
  QTest::qWait(50);
  const QImage shot = frame.grab().toImage();
  bool ink = false;
  // Every second pixel in each direction is sampled, stopping at the first one darker than gray
  // 100 as proof that the page was drawn.
  for (int y = 0; y < shot.height() && !ink; y += 2)
    for (int x = 0; x < shot.width() && !ink; x += 2)
      if (qGray(shot.pixel(x, y)) < 100) ink = true;
  EXPECT_TRUE(ink);
  // A missing file must fail and leave no pages from the earlier open.
  EXPECT_FALSE(frame.framerOpen(doc + QStringLiteral(".missing"), true, QStringLiteral("Word.Document")));
  EXPECT_EQ(frame.pageCount(), 0);
  EXPECT_TRUE(frame.framerOpen(doc, true, QStringLiteral("Word.Document")));
  frame.framerClose();
  EXPECT_EQ(frame.pageCount(), 0);
  // No step of the preview, including the failed open, may show a message box.
  EXPECT_TRUE(ui::boxscript::shown().empty());
}

}  // namespace
}  // namespace quorlin::office
