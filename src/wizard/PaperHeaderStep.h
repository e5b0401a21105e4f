#pragma once
// Step 3 of the wizard ("智能组卷向导>>3"): the paper header, filled in before
// the wizard's paper is published. Modal over step 2; always opens with its
// form contents, never with the stored header.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorlin::wizard {

struct PaperHeader;

enum class HeaderStepResult { Publish, Back };

class PaperHeaderStep : public QDialog {
  Q_OBJECT
 public:
  // `composition` is the wizard's workbench window, closed by 退出.
  explicit PaperHeaderStep(QWidget* composition);

  QLineEdit* schoolEdit = nullptr;        // 学校编辑框
  QLineEdit* termEdit = nullptr;          // 学期编辑框
  QLineEdit* gradeEdit = nullptr;         // 年级编辑框
  QLineEdit* examTypeEdit = nullptr;      // 考试类型编辑框
  QLineEdit* setterEdit = nullptr;        // 命题人编辑框
  QRadioButton* showSourceCheck = nullptr;  // 显示来源单选框
  QPushButton* backButton = nullptr;      // 上一步按钮
  QPushButton* publishButton = nullptr;   // 发布按钮
  QPushButton* exitButton = nullptr;      // 退出按钮

  // Back until 发布 stores the header.
  HeaderStepResult headerStepResult = HeaderStepResult::Back;

  PaperHeader header() const;
  void saveHeader();
  void backToComposition();
  void exitWizard();

 private:
  QPointer<QWidget> composition_;
};

}  // namespace quorlin::wizard
