/*
 * Registers with the shared table engine a reporter that, for each failed write, shows an
 * exclamation box naming the table's file with native separators, over whichever window is active
 * at that moment.
 */
#include "app/TableWriteFailures.h"

#include <QApplication>
#include <QDir>

#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"

namespace quorlin::app {

void showTableWriteFailures() {
  table::tables().setWriteFailureReporter([](const QString& tablePath) {
    ui::messageBox(QStringLiteral("数据文件“%1”写入失败，刚才的更改没有保存。\n"
                                  "请检查磁盘空间和文件权限，然后重新打开窗口再做一次。")
                       .arg(QDir::toNativeSeparators(tablePath)),
                   QStringLiteral("错误！"), ui::BoxIcon::Exclamation, ui::BoxButtons::Ok,
                   QApplication::activeWindow());
  });
}

}  // namespace quorlin::app
