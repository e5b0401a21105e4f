#pragma once
// 题库设置: the knowledge structure (catalogue tree) and the question types of
// the current subject, with clearing the bank and copying the catalogue file
// out and in.
#include <QDialog>
#include <QStringList>

#include <memory>

#include "bank/BankLayout.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace quorlin::bank {

class ExamplePicture;
class TreeWidgetBinding;

// The one filter of the catalogue file dialog.
inline const QString kCatalogueFileFilter = QStringLiteral("题库表文件 (*.edb)");

class BankSettingsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit BankSettingsWindow(QWidget* parent = nullptr);
  ~BankSettingsWindow() override;

  QTabWidget* settingsTabs = nullptr;    // 选择夹1
  QTreeWidget* catalogueTree = nullptr;  // 题库目录树形框
  QLabel* label1 = nullptr;              // 标签1
  ExamplePicture* picture1 = nullptr;    // 图片框1
  QGroupBox* group1 = nullptr;           // 分组框1
  QListWidget* typeList = nullptr;       // 题型列表框
  QLabel* label3 = nullptr;              // 标签3
  ExamplePicture* picture2 = nullptr;    // 图片框2
  QGroupBox* group2 = nullptr;           // 分组框2
  QGroupBox* group3 = nullptr;           // 分组框3

  TreeWidgetBinding& catalogue() { return *catalogue_; }

  // Catalogue tree.
  void addCatalogueItem();
  void renameCatalogueItem();
  void deleteCatalogueItem();
  void exportCatalogue();
  void importCatalogue();
  void clearBank();
  void closeBankSettings();
  void layoutBankSettings();
  // The least size at which layoutBankSettings keeps every control in view.
  QSize leastSize() const;
  // Question types.
  void loadQuestionTypes();
  void addQuestionType();
  void deleteQuestionType();
  void renameQuestionType();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPushButton* addButton(QWidget* parent, const char* name, const QString& text, int x, int y);
  // The subject's files as this window names them: from the bank folder and
  // the subject name current at the moment of the call.
  static SubjectFiles files();
  void loadCatalogueTree();
  void saveCatalogueTree();
  void showPage(int index);
  int selectedTypeRow() const;

  std::unique_ptr<TreeWidgetBinding> catalogue_;
};

void showBankSettings(QWidget* parent);

}  // namespace quorlin::bank
