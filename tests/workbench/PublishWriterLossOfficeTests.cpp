// A Writer lost while a paper is published, with a real headless LibreOffice:
// the paper Writer is killed or stopped part way through the questions. The
// teacher is told, the window stays open with its paper, no office of the
// attempt is left running and none of its locks stays in the bank.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QTreeWidget>

#include <signal.h>

#include "WorkbenchBank.h"
#include "WriterLoss.h"
#include "entry/EntryBank.h"
#include "office/OfficeFixtures.h"
#include "office/OfficeTestSupport.h"
#include "platform/files/Files.h"
#include "platform/office/OfficeConnection.h"
#include "platform/office/WordApp.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperRules.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionListModel.h"

namespace quorlin::workbench {
namespace {

using namespace office;
using testsupport::WriterLoss;
namespace boxscript = ui::boxscript;

constexpr int kQuestions = 80;

class PublishWriterLoss : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    sources = new testsupport::ProgramFolderFixture;
    WordApp writer;
    ASSERT_TRUE(wordStart(writer));
    ASSERT_TRUE(testsupport::writeQuestionDocument(*writer.connection(), sources->root() + QStringLiteral("/q.doc"),
                                                   QStringLiteral("1. 题文")));
  }
  static void TearDownTestSuite() {
    delete sources;
    sources = nullptr;
  }
  void SetUp() override {
    bank_ = testsupport::makeEntryBank(folder_);
    for (int i = 1; i <= kQuestions; ++i) {
      const QString name = QStringLiteral("%1.doc").arg(i);
      ASSERT_TRUE(files::copyFile(sources->root() + QStringLiteral("/q.doc"),
                                  bank::documentPath(bank_.files.questionFolder, name)));
      ASSERT_TRUE(testsupport::addQuestionRecord(bank_.files, {name, "选择题", "解方程", "甲"}));
    }
    boxscript::start();
    PaperWorkbenchWindow::forgetListRefreshRoutines();
    window_ = std::make_unique<PaperWorkbenchWindow>(WorkbenchKind::Manual, &main_);
    window_->show();
    auto& catalogue = window_->catalogueTreeBinding();
    catalogue.widget()->setCurrentItem(catalogue.itemAt(2));  // every question
    ASSERT_EQ(window_->questionModel().rowCount(), kQuestions);
    boxscript::answerText(QStringLiteral("期中"));
    window_->newPaper();
    window_->addAllQuestionsToPaper();
    boxscript::clearShown();
  }
  void TearDown() override {
    window_.reset();
    boxscript::stop();
    table::tables().closeAllTables();
  }

  static testsupport::ProgramFolderFixture* sources;
  testsupport::ProgramFolderFixture folder_;
  testsupport::EntryBank bank_;
  QWidget main_;
  std::unique_ptr<PaperWorkbenchWindow> window_;
};
testsupport::ProgramFolderFixture* PublishWriterLoss::sources = nullptr;

TEST_P(PublishWriterLoss, TheTeacherIsToldTheWindowStaysAndNothingOfTheAttemptIsLeft) {
  const int signal = GetParam();
  PaperWorkbenchWindow& w = *window_;
  const QStringList paper = paperQuestions(w.paperTreeBinding().model(), w.currentPaperNode);
  ASSERT_EQ(paper.size(), kQuestions);

  WriterLoss loss(signal, bank_.files.questionFolder);
  w.publishPaper();
  ASSERT_TRUE(loss.sent()) << "publishing ended before a Writer was lost";

  // A stopped Writer is given up within the call bound, not after a minute.
  // Counted from the signal: starting the Writers has bounds of its own.
  EXPECT_LT(loss.msSinceSent(), 30000);
  ASSERT_EQ(boxscript::shown().size(), 1u);
  EXPECT_EQ(boxscript::shown()[0].title, QStringLiteral("错误！"));
  EXPECT_TRUE(boxscript::shown()[0].text.contains(QStringLiteral("试卷未能完成")));
  EXPECT_TRUE(w.isVisible());
  EXPECT_NE(w.result(), QDialog::Accepted);
  EXPECT_EQ(paperQuestions(w.paperTreeBinding().model(), w.currentPaperNode), paper);
  EXPECT_EQ(wordStarted(w.wordApp1()), 0);
  EXPECT_EQ(wordStarted(w.wordApp2()), 0);
  EXPECT_FALSE(testsupport::processExists(loss.paperPid()));
  EXPECT_TRUE(loss.started().empty());
  const QStringList locks = QDir(bank_.files.questionFolder)
                                .entryList({QStringLiteral(".~lock.*")}, QDir::Files | QDir::Hidden | QDir::System);
  EXPECT_TRUE(locks.isEmpty()) << locks.join(QLatin1Char(' ')).toStdString();
}

std::string caseName(const ::testing::TestParamInfo<int>& info) {
  return info.param == SIGKILL ? "Killed" : "Stopped";
}

INSTANTIATE_TEST_SUITE_P(, PublishWriterLoss, ::testing::Values(SIGKILL, SIGSTOP), caseName);

}  // namespace
}  // namespace quorlin::workbench
