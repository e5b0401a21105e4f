#pragma once
// The dialog in which a teacher names a new bank (or a further subject of an
// existing bank) and the folder it is made in.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quorlin::bank {

class NewBankDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NewBankDialog(QWidget* parent = nullptr);

  QLineEdit* subjectNameEdit = nullptr;  // 科目名称编辑框
  QLineEdit* bankNameEdit = nullptr;     // 题库名称编辑框
  QLineEdit* bankPathEdit = nullptr;     // 文件路径编辑框
  QPushButton* browseButton = nullptr;   // 浏览按钮
  QPushButton* okButton = nullptr;       // 确定按钮
  QPushButton* cancelButton = nullptr;   // 取消按钮

  void browseBankFolder();
  void createBank();
  void cancelNewBank();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Opens the dialog modally; used by the main window and by the bank settings'
// clear button.
void showNewBankDialog(QWidget* parent);

}  // namespace quorlin::bank
