/*
 * Runs the four bank actions against a parent widget. Each one asks for a folder where it needs
 * one, runs the bank operation under a BankProgress dialog, and then reports the outcome in a
 * message box. Every progress dialog lives in an inner block, so its destructor closes it before
 * any result box appears. Import writes into runState().currentSubjectPath, export copies from
 * runState().currentBankDir, and deletion scans the current subject path.
 */
#include "bank/BankActions.h"

#include "platform/RunState.h"
#include "bank/BankProgress.h"
#include "bank/ExportBank.h"
#include "bank/ImportQuestions.h"
#include "bank/OpenBank.h"
#include "bank/PurgeDocuments.h"
#include "platform/ui/Boxes.h"

namespace quorlin::bank {

using ui::BoxButtons;
using ui::BoxIcon;

bool runOpenBank(QWidget* parent) {
  // openBank gets the folder browser as a callback bound to parent and its boolean is returned
  // unchanged.
  return openBank([parent](const QString& prompt) { return ui::browseFolder(prompt, parent); });
}

void runImportQuestions(QWidget* parent) {
  const QString source = ui::browseFolder(QStringLiteral("请选择您要导入题库所在的目录。"), parent);
  ImportResult result;
  {
    BankProgress progress(QStringLiteral("正在导入试题……"), parent);
    result = importQuestions(source, runState().currentSubjectPath, progress.routine());
  }
  // Only the wrong-folder and done outcomes speak; for Done the count comes from result, e.g. 12
  // gives "成功导入12道试题".
  switch (result.outcome) {
    case ImportResult::Outcome::WrongFolder:
      ui::messageBox(QStringLiteral("您所选择的目录不正确！"), QString(), BoxIcon::Exclamation,
                     BoxButtons::Ok, parent);
      break;
    case ImportResult::Outcome::TablesNotOpened:
      // TablesNotOpened closes quietly here, with no box shown.
      break;
    case ImportResult::Outcome::Done:
      ui::messageBox(QStringLiteral("成功导入") + QString::number(result.count) +
                         QStringLiteral("道试题"),
                     QString(), BoxIcon::None, BoxButtons::Ok, parent);
      break;
  }
}

void runExportBank(QWidget* parent) {
  const QString target = ui::browseFolder(QStringLiteral("请选择目标位置"), parent);
  // A cancelled browse yields an empty path and ends the export before any progress dialog opens.
  if (target.isEmpty()) return;
  bool ok = false;
  {
    BankProgress progress(QStringLiteral("正在导出题库……"), parent);
    ok = exportBank(runState().currentBankDir, target, progress.routine());
  }
  if (ok)
    ui::messageBox(QStringLiteral("题库导出成功！"), QStringLiteral("信息"), BoxIcon::Information,
                   BoxButtons::Ok, parent);
  else
    ui::messageBox(QStringLiteral("导出文件失败！"), QString(), BoxIcon::Exclamation, BoxButtons::Ok,
                   parent);
}

void runDeleteInvalidQuestions(QWidget* parent) {
  int count = 0;
  {
    BankProgress progress(QStringLiteral("正在删除无效试题……"), parent);
    count = deleteInvalidQuestions(runState().currentSubjectPath, progress.routine());
  }
  // The count is reported even when it is zero.
  ui::messageBox(QStringLiteral("共删除了") + QString::number(count) + QStringLiteral("道无效试题。"),
                 QString(), BoxIcon::None, BoxButtons::Ok, parent);
}

}  // namespace quorlin::bank
