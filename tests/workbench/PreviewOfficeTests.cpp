// The workbench's preview with a real headless LibreOffice: the current
// row's question document shows read-only in the frame, a missing one
// leaves it empty, and the paging buttons preview the row they move to.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "bank/BankTestSupport.h"
#include "entry/EntryBank.h"
#include "office/OfficeFixtures.h"
#include "platform/office/PreviewFrame.h"
#include "platform/office/WordApp.h"
#include "platform/table/TableEngine.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionListModel.h"

namespace quorlin::workbench {
namespace {

TEST(PreviewOffice, CurrentRowsDocumentShowsAndAMissingOneLeavesTheFrameEmpty) {
  testsupport::ProgramFolderFixture folder;
  const testsupport::EntryBank b = testsupport::makeEntryBank(folder);
  office::WordApp writer;
  ASSERT_TRUE(office::wordStart(writer));
  for (const char* doc : {"1.doc", "3.doc"})
    ASSERT_TRUE(testsupport::writeQuestionDocument(*writer.connection(), b.subjectPath + QLatin1Char('/') + doc,
                                                   QStringLiteral("题文") + doc));
  office::wordQuitApplication(writer);
  for (const char* doc : {"1.doc", "2.doc", "3.doc"}) {
    banktest::Question q;
    q.course = QStringLiteral("代数");
    q.document = QString::fromUtf8(doc);
    banktest::addQuestion(b.subjectPath, q, false);  // 2.doc has no document
  }

  QWidget main;
  PaperWorkbenchWindow window(WorkbenchKind::Manual, &main);
  window.findChild<QTreeWidget*>(QStringLiteral("题库目录树形框"))
      ->setCurrentItem(window.catalogueTreeBinding().itemAt(2));
  ASSERT_EQ(window.questionModel().rowCount(), 3);

  window.selectRow(0);
  EXPECT_GT(window.previewFrame().pageCount(), 0);
  window.findChild<QPushButton*>(QStringLiteral("图形按钮3"))->click();
  EXPECT_EQ(window.currentRow(), 1);
  EXPECT_EQ(window.previewFrame().pageCount(), 0);
  window.findChild<QPushButton*>(QStringLiteral("图形按钮4"))->click();
  EXPECT_EQ(window.currentRow(), 2);
  EXPECT_GT(window.previewFrame().pageCount(), 0);
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("标签1"))->text(), QStringLiteral("第3项被选择"));
  table::tables().closeAllTables();
}

}  // namespace
}  // namespace quorlin::workbench
