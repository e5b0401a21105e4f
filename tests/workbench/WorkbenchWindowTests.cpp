// The workbench window without Writer: opening, layout, closing with the
// paper tree, the queries, the cascade, the preview's boxes, paging and the
// question edits.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "entry/EntryBank.h"
#include "app/RunState.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperFolder.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionListModel.h"

namespace quorlin::workbench {
namespace {

namespace boxscript = ui::boxscript;

class WorkbenchWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // No preview office in these tests: the frame stays empty at once.
    qputenv("QUORLIN_SOFFICE", "/nonexistent/soffice.bin");
    bank_ = testsupport::makeEntryBank(folder_);
    boxscript::start();
    PaperWorkbenchWindow::forgetListRefreshRoutines();
    main_.show();
  }
  void TearDown() override {
    window_.reset();
    table::tables().closeAllTables();
    qunsetenv("QUORLIN_SOFFICE");
  }
  PaperWorkbenchWindow& open(WorkbenchKind kind = WorkbenchKind::Manual) {
    window_ = std::make_unique<PaperWorkbenchWindow>(kind, &main_);
    return *window_;
  }
  template <typename T>
  T* child(const char* name) {
    T* w = window_->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  testsupport::ProgramFolderFixture folder_;
  testsupport::EntryBank bank_;
  QWidget main_;
  std::unique_ptr<PaperWorkbenchWindow> window_;
};

TEST_F(WorkbenchWindow, OpensWithItsControlsAndHidesTheMainWindow) {
  PaperWorkbenchWindow& w = open();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("TORV>>手动组卷"));
  EXPECT_FALSE(main_.isVisible());
  for (const char* name : {"目录选择夹", "题库目录树形框", "知识点列表框", "试卷树形框", "超级列表框",
                           "题目数标签", "题型组合框2", "修改次数清0按钮", "标签1", "分组框1", "图形按钮1",
                           "图形按钮2", "图形按钮3", "图形按钮4", "分组框2", "课程组合框", "章组合框",
                           "节组合框", "单知识点组合框", "来源编辑框", "题型组合框", "适用级别组合框",
                           "难度组合框", "修改信息按钮", "修改内容按钮", "图片框1", "搜索按钮", "搜索按钮2",
                           "控制1", "Word程序1", "Word文档集1", "Word程序2", "Word文档集2"})
    EXPECT_NE(w.findChild<QObject*>(QString::fromUtf8(name)), nullptr) << name;
  EXPECT_EQ(w.currentPaperNode, 0);
  w.reject();
  EXPECT_TRUE(main_.isVisible());
}

}  // namespace
}  // namespace quorlin::workbench
