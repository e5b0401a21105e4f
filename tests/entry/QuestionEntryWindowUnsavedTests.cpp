// The entry window with a real (headless) Writer holding a teacher's
// unsaved changes: closing the window, 打开 and 新建 ask first when the
// Writer is one the teacher sees, and a cancel leaves everything as it was.
#include <gtest/gtest.h>

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <functional>

#include "EntryBank.h"
#include "SourceDocument.h"
#include "bank/QuestionEntryWindow.h"
#include "platform/files/Files.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"

namespace quorlin::bank {
namespace {

namespace boxscript = ui::boxscript;

// Drives the entry window against a real headless Writer holding unsaved work. The UnsavedWork
// fixture builds the bank, writes a worksheet into a 来源 folder, starts the scripted boxes and
// tells the window that its Writer is one the teacher sees, before showing a window with no
// parent. openAndType opens the worksheet through 打开, with the file dialog's answer preset, then
// types kTyped so the active document is modified. Outcomes are read from the recorded boxes, from
// wordStarted, and from whether the worksheet on disk contains kTyped. TearDown drops the override
// and presets No, so destroying the window never waits on a question.
const QString kTyped = QStringLiteral("老师刚写下的一句话");

class UnsavedWork : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::makeEntryBank(folder_);
    boxscript::start();
    sheet_ = folder_.makeFolder(QStringLiteral("来源")) + QStringLiteral("/练习.fodt");
    ASSERT_TRUE(testsupport::writeSourceDocument(sheet_));
    QuestionEntryWindow::setWriterShownForTests(true);
    window_ = std::make_unique<QuestionEntryWindow>(nullptr);
    window_->show();
  }
  void TearDown() override {
    QuestionEntryWindow::setWriterShownForTests(std::nullopt);
    // Whatever the test left: the window goes without asking.
    boxscript::answer(ui::BoxAnswer::No);
    window_.reset();
    table::tables().closeAllTables();
  }

  void click(const char* name) { window_->findChild<QPushButton*>(QString::fromUtf8(name))->click(); }
  // The worksheet open in the window's Writer, with a sentence typed into it.
  void openAndType() {
    // The path the open dialog will return when 打开 asks for a file.
    boxscript::answerText(sheet_);
    click("打开按钮");
    // 1 means the window's Writer is running; once it has quit, later checks expect 0.
    ASSERT_EQ(office::wordStarted(window_->wordApp()), 1);
    office::wordTypeText(window_->wordDocs(), 0, kTyped);
    ASSERT_TRUE(activeModified());
    // The open may raise boxes of its own; clearing leaves each test only the boxes of its own
    // actions.
    boxscript::clearShown();
  }
  bool activeModified() {
    auto doc = office::wordActiveDocument(window_->wordDocs());
    // With no active document, this is false rather than a crash.
    return doc && doc->modified();
  }
  QString activePath() {
    auto doc = office::wordActiveDocument(window_->wordDocs());
    // (none) keeps "no document" apart from the empty path of a new, never-saved document.
    return doc ? doc->path() : QStringLiteral("(none)");
  }
  // Reads at most 1 << 22 = 4194304 bytes of the worksheet as it stands on disk.
  bool sheetHolds(const QString& text) { return QString::fromUtf8(files::readBytes(sheet_, 1 << 22)).contains(text); }

  testsupport::ProgramFolderFixture folder_;
  QString sheet_;
  std::unique_ptr<QuestionEntryWindow> window_;
};

// Cancel on each way out: the window, the Writer and its document stay.
TEST_F(UnsavedWork, CancelKeepsTheWindowTheWriterAndTheChanges) {
  openAndType();
  const std::vector<std::pair<const char*, std::function<void()>>> ways{
      {"close", [this] { window_->close(); }},
      {"打开", [this] { click("打开按钮"); }},
      {"新建", [this] { click("新建按钮"); }},
  };
  // Each way out is tried in turn with Cancel. Since Cancel keeps everything, the same open
  // document serves all three.
  for (const auto& [way, act] : ways) {
    SCOPED_TRACE(way);
    boxscript::answer(ui::BoxAnswer::Cancel);
    act();
    ASSERT_EQ(boxscript::shown().size(), 1u) << "one question, and no file dialog after it";
    const ui::ShownBox& box = boxscript::shown().front();
    EXPECT_EQ(box.text, QStringLiteral("是否保存对“练习.fodt”的更改？"));
    EXPECT_EQ(box.buttons, ui::BoxButtons::SaveDiscardCancel);
    EXPECT_EQ(box.icon, ui::BoxIcon::Question);
    boxscript::clearShown();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(office::wordStarted(window_->wordApp()), 1);
    // Compared as QFileInfo rather than as strings, so the same file in two path spellings still
    // matches.
    EXPECT_EQ(QFileInfo(activePath()), QFileInfo(sheet_));
    EXPECT_TRUE(activeModified());
  }
  // No Cancel ever wrote the teacher's sentence to disk.
  EXPECT_FALSE(sheetHolds(kTyped));
}

TEST_F(UnsavedWork, SaveWritesTheWorksheetThenTheWindowCloses) {
  openAndType();
  // Yes is the Save button of the Save/Discard/Cancel question.
  boxscript::answer(ui::BoxAnswer::Yes);
  window_->close();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(office::wordStarted(window_->wordApp()), 0);
  EXPECT_TRUE(sheetHolds(kTyped));
}

TEST_F(UnsavedWork, DontSaveDropsTheChangesAndGoesOn) {
  openAndType();
  boxscript::answer(ui::BoxAnswer::No);
  click("新建按钮");
  EXPECT_EQ(office::wordStarted(window_->wordApp()), 1);
  EXPECT_TRUE(activePath().isEmpty()) << "a blank document in a fresh Writer";
  EXPECT_FALSE(sheetHolds(kTyped));

  // A new document saved under a name the teacher gives.
  office::wordTypeText(window_->wordDocs(), 0, kTyped);
  boxscript::clearShown();
  // The name has no extension; the saved file is expected to get .doc added.
  const QString named = folder_.makeFolder(QStringLiteral("新")) + QStringLiteral("/第一课");
  boxscript::answer(ui::BoxAnswer::Yes);
  boxscript::answerText(named);
  window_->close();
  // First the save question for the unnamed document, then the save-file dialog that takes the
  // preset name.
  ASSERT_EQ(boxscript::shown().size(), 2u);
  EXPECT_EQ(boxscript::shown()[0].text, QStringLiteral("是否保存对“新文档”的更改？"));
  EXPECT_EQ(boxscript::shown()[1].kind, ui::ShownBox::Kind::SaveFile);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(QFileInfo(named + QStringLiteral(".doc")).size() > 0);
}

// A second worksheet the teacher opened through Writer's own 文件›打开 and
// typed into, while the window's own document holds no change: closing the
// window asks about it too, and does as the teacher answers.
TEST_F(UnsavedWork, ClosingAsksAboutADocumentTheTeacherOpenedInWriter) {
  const QString second = folder_.makeFolder(QStringLiteral("第二份")) + QStringLiteral("/练习二.fodt");
  ASSERT_TRUE(testsupport::writeSourceDocument(second));
  const auto holds = [&](const QString& text) {
    return QString::fromUtf8(files::readBytes(second, 1 << 22)).contains(text);
  };
  struct Answer {
    const char* name;
    ui::BoxAnswer answer;
    bool windowStays;
    bool fileHoldsText;
  };
  // Each answer with its expected outcome: whether the window stays open and whether the second
  // file gets the text.
  const Answer answers[] = {
      {"取消", ui::BoxAnswer::Cancel, true, false},
      {"不保存", ui::BoxAnswer::No, false, false},
      {"保存", ui::BoxAnswer::Yes, false, true},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.name);
    // Discard and Save close the window, and the previous pass reset it, so it is rebuilt here.
    if (!window_) {
      window_ = std::make_unique<QuestionEntryWindow>(nullptr);
      window_->show();
    }
    boxscript::answerText(sheet_);
    click("打开按钮");
    ASSERT_EQ(office::wordStarted(window_->wordApp()), 1);
    // Loaded through the window's Writer connection rather than the window, as a document the
    // teacher opened in Writer would be.
    auto loaded = office::loadDocument(*window_->wordApp().connection(), second, false);
    ASSERT_TRUE(loaded.is());
    {
      // Scoped, so these references are released before the close below.
      css::uno::Reference<css::text::XTextDocument> text(loaded, css::uno::UNO_QUERY_THROW);
      text->getText()->insertString(text->getText()->getEnd(), office::toOUString(kTyped), false);
    }
    // Only the second document is modified, so any question about it comes from checking every
    // document, not just the window's own.
    ASSERT_FALSE(activeModified()) << "the window's own document holds no change";
    boxscript::clearShown();

    boxscript::answer(a.answer);
    window_->close();
    ASSERT_EQ(boxscript::shown().size(), 1u);
    EXPECT_EQ(boxscript::shown().front().text, QStringLiteral("是否保存对“练习二.fodt”的更改？"));
    EXPECT_EQ(boxscript::shown().front().buttons, ui::BoxButtons::SaveDiscardCancel);
    EXPECT_EQ(window_->isVisible(), a.windowStays);
    // The window's Writer quits exactly when the window goes.
    EXPECT_EQ(office::wordStarted(window_->wordApp()), a.windowStays ? 1 : 0);
    EXPECT_EQ(holds(kTyped), a.fileHoldsText);
    if (a.windowStays) {
      // Wraps the loaded document to confirm it is still open in the Writer that was kept.
      office::OfficeDocument kept(window_->wordApp().connection()->shared_from_this(), loaded);
      ASSERT_TRUE(kept.alive());
      css::uno::Reference<css::util::XModifiable> modifiable(loaded, css::uno::UNO_QUERY_THROW);
      EXPECT_TRUE(modifiable->isModified());
      css::uno::Reference<css::text::XTextDocument> text(loaded, css::uno::UNO_QUERY_THROW);
      EXPECT_TRUE(office::toQString(text->getText()->getString()).contains(kTyped));
      // Discard, so this pass's window closes before the next pass builds a new one.
      boxscript::answer(ui::BoxAnswer::No);
      window_->close();
      ASSERT_FALSE(window_->isVisible());
    }
    window_.reset();
    boxscript::clearShown();
  }
}

// Nothing to ask: no changes, or a Writer the teacher does not see.
TEST_F(UnsavedWork, NoQuestionWithoutChangesOrForAHiddenWriter) {
  boxscript::answerText(sheet_);
  click("打开按钮");
  ASSERT_EQ(office::wordStarted(window_->wordApp()), 1);
  EXPECT_FALSE(activeModified()) << "attaching the template changes nothing";
  boxscript::clearShown();
  // The opened worksheet is unchanged, so 新建 asks nothing.
  click("新建按钮");
  EXPECT_TRUE(boxscript::shown().empty());

  office::wordTypeText(window_->wordDocs(), 0, kTyped);
  ASSERT_TRUE(activeModified());
  // The Writer now counts as hidden: closing quits it without asking, even with changes.
  QuestionEntryWindow::setWriterShownForTests(false);
  boxscript::clearShown();
  window_->close();
  EXPECT_TRUE(boxscript::shown().empty());
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(office::wordStarted(window_->wordApp()), 0);
}

}  // namespace
}  // namespace quorlin::bank
