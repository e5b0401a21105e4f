/*
 * A two-page settings dialog for the current subject. The knowledge-structure page edits the
 * catalogue tree through a TreeWidgetBinding, and the question-type page edits the types kept in
 * the subject's INI file. The controls of both pages are children of the tab widget itself, over
 * two empty pages, and showPage switches which set is visible. Catalogue renames and deletions
 * save the tree and then change the matching questions; type edits pass the whole list shown to
 * the bank functions. The tree is loaded on construction and saved in the destructor, and every
 * file is named from currentBankDir and the subject name.
 */
#include "bank/BankSettingsWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <limits>

#include "platform/RunState.h"
#include "bank/CatalogueRules.h"
#include "bank/CatalogueStore.h"
#include "bank/ClearBank.h"
#include "bank/ExamplePicture.h"
#include "bank/NewBankDialog.h"
#include "bank/QuestionTypes.h"
#include "bank/SubjectConfig.h"
#include "bank/TreeWidgetBinding.h"
#include "platform/files/Files.h"
#include "platform/table/TableEngine.h"
#include "platform/table/TableFileCopy.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/KeepOnEscape.h"
#include "platform/ui/ShowOnce.h"

namespace quorlin::bank {

namespace {

const QString kCatalogueNote = QStringLiteral(
    "注意：\n"
    "①以下操作将直接作用于数据库（题库），建议操作请对数据库进行备份。\n"
    "②先用鼠标点击相应项目然后用控制按钮操作。\n"
    "③设置项目：科目（已自动生成）、课程、章、节、知识点。\n"
    "④题库结构设置见右下角示例。");
const QString kTypeNote = QStringLiteral(
    "注意：\n"
    "①题型操作后系统将对数据库中的相应试题属性进行修改。\n"
    "②删除题型将直接删除该题型的所有试题。");

// The pages' controls are placed in the tab control's own coordinates, the
// tab strip included, as the size formulas assume.
constexpr int kPageTop = 28;

void warn(const QString& text, const QString& title, QWidget* parent) {
  ui::messageBox(text, title, ui::BoxIcon::Exclamation, ui::BoxButtons::Ok, parent);
}

void plain(const QString& text, QWidget* parent) {
  ui::messageBox(text, QString(), ui::BoxIcon::None, ui::BoxButtons::Ok, parent);
}

}  // namespace

BankSettingsWindow::BankSettingsWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("题库设置"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);

  settingsTabs = new QTabWidget(this);
  settingsTabs->setObjectName(QStringLiteral("选择夹1"));
  settingsTabs->setGeometry(1, 0, 526, 410);
  // These pages stay empty and only supply the tab labels; the controls placed below overlay them.
  settingsTabs->addTab(new QWidget, QStringLiteral("知识结构"));
  settingsTabs->addTab(new QWidget, QStringLiteral("题型"));

  label1 = new QLabel(kCatalogueNote, settingsTabs);
  label1->setObjectName(QStringLiteral("标签1"));
  label1->setGeometry(0, kPageTop, 526, 96);
  label1->setWordWrap(true);
  label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label1->setContentsMargins(6, 2, 6, 2);

  catalogueTree = new QTreeWidget(settingsTabs);
  catalogueTree->setObjectName(QStringLiteral("题库目录树形框"));
  catalogueTree->setHeaderHidden(true);
  // The tree starts 2 pixels under the 96-pixel note: 28 + 96 + 2 = 126.
  catalogueTree->setGeometry(0, kPageTop + 96 + 2, 350, 235);
  // Every later tree change goes through catalogue_ rather than the widget directly.
  catalogue_ = std::make_unique<TreeWidgetBinding>(catalogueTree, makeCatalogueTree(), catalogueIcon);

  picture1 = new ExamplePicture(ExamplePicture::Kind::Catalogue, settingsTabs);
  picture1->setObjectName(QStringLiteral("图片框1"));
  picture1->setGeometry(351, kPageTop + 98, 174, 235);

  group1 = new QGroupBox(settingsTabs);
  group1->setObjectName(QStringLiteral("分组框1"));
  group1->setGeometry(0, 365, 526, 40);
  connect(addButton(group1, "添加按钮", QStringLiteral("添加"), 60, 8), &QPushButton::clicked, this,
          &BankSettingsWindow::addCatalogueItem);
  connect(addButton(group1, "删除按钮", QStringLiteral("删除"), 220, 8), &QPushButton::clicked, this,
          &BankSettingsWindow::deleteCatalogueItem);
  connect(addButton(group1, "修改按钮", QStringLiteral("修改"), 380, 8), &QPushButton::clicked, this,
          &BankSettingsWindow::renameCatalogueItem);

  label3 = new QLabel(kTypeNote, settingsTabs);
  label3->setObjectName(QStringLiteral("标签3"));
  label3->setGeometry(0, kPageTop, 526, 60);
  label3->setWordWrap(true);
  label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label3->setContentsMargins(6, 2, 6, 2);

  typeList = new QListWidget(settingsTabs);
  typeList->setObjectName(QStringLiteral("题型列表框"));
  typeList->setGeometry(0, kPageTop + 60, 263, 280);

  picture2 = new ExamplePicture(ExamplePicture::Kind::Types, settingsTabs);
  picture2->setObjectName(QStringLiteral("图片框2"));
  picture2->setGeometry(264, kPageTop + 60, 263, 280);

  group2 = new QGroupBox(settingsTabs);
  group2->setObjectName(QStringLiteral("分组框2"));
  group2->setGeometry(0, 368, 526, 38);
  connect(addButton(group2, "题型添加按钮", QStringLiteral("添加"), 60, 7), &QPushButton::clicked,
          this, &BankSettingsWindow::addQuestionType);
  connect(addButton(group2, "题型删除按钮", QStringLiteral("删除"), 220, 7), &QPushButton::clicked,
          this, &BankSettingsWindow::deleteQuestionType);
  connect(addButton(group2, "题型修改按钮", QStringLiteral("修改"), 380, 7), &QPushButton::clicked,
          this, &BankSettingsWindow::renameQuestionType);

  group3 = new QGroupBox(this);
  group3->setObjectName(QStringLiteral("分组框3"));
  group3->setGeometry(0, 411, 528, 79);
  connect(addButton(group3, "清空按钮", QStringLiteral("清空设置"), 40, 26), &QPushButton::clicked,
          this, &BankSettingsWindow::clearBank);
  connect(addButton(group3, "导出按钮", QStringLiteral("导出"), 160, 26), &QPushButton::clicked, this,
          &BankSettingsWindow::exportCatalogue);
  connect(addButton(group3, "导入按钮", QStringLiteral("导入"), 280, 26), &QPushButton::clicked, this,
          &BankSettingsWindow::importCatalogue);
  connect(addButton(group3, "关闭按钮", QStringLiteral("关闭"), 400, 26), &QPushButton::clicked, this,
          &BankSettingsWindow::closeBankSettings);

  connect(settingsTabs, &QTabWidget::currentChanged, this, &BankSettingsWindow::showPage);
  // Any click on the tab strip reloads the types, even on the catalogue tab or on a tab already
  // shown, where currentChanged does not fire.
  connect(settingsTabs, &QTabWidget::tabBarClicked, this, [this](int) { loadQuestionTypes(); });
  // However the types page was reached (a click, the arrow keys, Ctrl+Tab),
  // it shows the file's types, so that a change never writes a partial list.
  connect(settingsTabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 1) loadQuestionTypes();
  });
  // The currentChanged from the first addTab fired before these connections, so the first page is
  // shown by hand.
  showPage(0);

  // leastSize reads the buttons' positions and the note's height, so it runs only after every
  // control is placed.
  setMinimumSize(leastSize());
  resize(528, 490);
  // The types, by contrast, are read only when their page is reached.
  loadCatalogueTree();
  ui::keepOpenOnEscape(*this);
}

// The tree is saved here as well, and this save is the only one that keeps added items, since
// addCatalogueItem does not save.
BankSettingsWindow::~BankSettingsWindow() { saveCatalogueTree(); }

QPushButton* BankSettingsWindow::addButton(QWidget* parent, const char* name, const QString& text,
                                           int x, int y) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(x, y, 80, 26);
  return b;
}

// The same files as currentBankSubjectFiles, built from the bank folder and the subject name.
SubjectFiles BankSettingsWindow::files() {
  return filesFromBank(runState().currentBankDir, subjectName());
}

void BankSettingsWindow::showPage(int index) {
  // Raising each control keeps it above the tab widget's own page area, which shares the same
  // parent.
  for (QWidget* w : {static_cast<QWidget*>(label1), static_cast<QWidget*>(catalogueTree),
                     static_cast<QWidget*>(picture1), static_cast<QWidget*>(group1)}) {
    w->setVisible(index == 0);
    w->raise();
  }
  for (QWidget* w : {static_cast<QWidget*>(label3), static_cast<QWidget*>(typeList),
                     static_cast<QWidget*>(picture2), static_cast<QWidget*>(group2)}) {
    w->setVisible(index == 1);
    w->raise();
  }
}

void BankSettingsWindow::loadCatalogueTree() {
  // A fresh model is filled from the catalogue table and then replaces the binding's model whole.
  NumberedTree tree = makeCatalogueTree();
  loadCatalogue(tree, files().catalogueTable, subjectName());
  catalogue_->reset(std::move(tree));
}

void BankSettingsWindow::saveCatalogueTree() {
  // After the bank was cleared the file is gone: nothing is saved or made anew.
  saveCatalogue(catalogue_->model(), files().catalogueTable);
}

void BankSettingsWindow::addCatalogueItem() {
  const int current = catalogue_->currentNumber();
  const int depth = catalogue_->model().depth(current);
  // canAddUnder decides from the current item's depth, and addRefusal words the warning for that
  // depth.
  if (!canAddUnder(depth)) {
    warn(addRefusal(depth), kCatalogueErrorTitle, this);
    return;
  }
  const QString answer = nameAnswer(ui::inputBox(QStringLiteral("请输入文本"), QStringLiteral("输入框"), QString(), this));
  // An empty answer from nameAnswer ends the add without any message.
  if (answer.isEmpty()) return;
  // A text the model reports as in use is refused with a warning, and nothing is added.
  if (catalogue_->model().textInUse(answer)) {
    warn(duplicateTextMessage(answer), QString(), this);
    return;
  }
  // The new item uses kNodeImage for both its plain and selected image, and its parent is expanded
  // so that it shows.
  catalogue_->add(current, answer, kNodeImage, kNodeImage);
  catalogue_->expand(current);
}

void BankSettingsWindow::renameCatalogueItem() {
  const int current = catalogue_->currentNumber();
  // The old text is read before the change, since the question table is matched on it.
  const QString old = catalogue_->model().text(current);
  const QString answer = nameAnswer(ui::inputBox(QStringLiteral("请输入文本"), QStringLiteral("输入框"), old, this));
  if (answer.isEmpty()) return;
  if (catalogue_->model().textInUse(answer)) {
    warn(duplicateTextMessage(answer), QString(), this);
    return;
  }
  catalogue_->setText(current, answer);
  // Questions are renamed to the text the model now holds, not to the raw answer.
  const QString renamed = catalogue_->model().text(current);
  // The tree is saved before the question table is changed.
  saveCatalogueTree();
  // A negative number means no current item; the tree is still saved but no question is renamed.
  if (current >= 0)
    renameInQuestions(files().questionTable, catalogue_->model().depth(current), old, renamed);
}

void BankSettingsWindow::deleteCatalogueItem() {
  const int current = catalogue_->currentNumber();
  // Text and depth are read while the item still exists, because deleteFromQuestions needs both
  // after it is gone.
  const QString text = catalogue_->model().text(current);
  const int depth = catalogue_->model().depth(current);
  // The root stays as the tree's fixed item; deleting it empties the tree below it.
  if (current == 0) catalogue_->clearBelowRoot();
  else if (current > 0) catalogue_->remove(current);
  saveCatalogueTree();
  deleteFromQuestions(files().questionTable, depth, text);
}

void BankSettingsWindow::exportCatalogue() {
  // All tables are closed before the file dialog opens.
  table::tables().closeAllTables();
  const QString chosen = ui::saveFileDialog(kCatalogueFileFilter, QString(), this);
  if (chosen.isEmpty()) return;
  // A write still going on into the table is in the file before it is copied.
  table::tables().settle();
  const QString target = catalogueExportName(chosen);
  // The teacher may have chosen a table of ours to write over.
  table::TableEngine::forgetKeptRecords(target);
  // A failed copy shows no message.
  if (files::copyFile(files().catalogueTable, target))
    plain(QStringLiteral("导出题库目录成功。"), this);
}

void BankSettingsWindow::importCatalogue() {
  table::tables().closeAllTables();
  const QString chosen = ui::openFileDialog(kCatalogueFileFilter, QString(), this);
  if (chosen.isEmpty()) return;
  // Only a catalogue table goes in place of ours; anything else counts as a
  // failed copy.
  if (!table::installTableFile(chosen, files().catalogueTable, hasCatalogueTableLayout)) return;
  plain(QStringLiteral("导入题库目录成功。"), this);
  // The tree is emptied below its root, then refilled from the newly installed table.
  catalogue_->clearBelowRoot();
  loadCatalogueTree();
}

void BankSettingsWindow::clearBank() {
  if (ui::messageBox(QStringLiteral("清空设置将删除当前题库所有试题！清空后请重新建立题库。"),
                     QStringLiteral("真的要清空设置吗？"), ui::BoxIcon::Question,
                     ui::BoxButtons::YesNo, this) != ui::BoxAnswer::Yes)
    return;
  // Tables are closed before the subject's files are deleted.
  table::tables().closeAllTables();
  if (!deleteBankFolder(runState().currentBankDir, subjectName())) {
    warn(QStringLiteral("当前题库目录不是一个题库，没有删除任何文件。"), QStringLiteral("警告！"), this);
    return;
  }
  ui::messageBox(QStringLiteral("当前题库已被删除，请重新建立题库。"), QString(),
                 ui::BoxIcon::Information, ui::BoxButtons::Ok, this);
  // The new-bank dialog opens over this window, which stays open until closed.
  showNewBankDialog(this);
}

// reject ends the modal exec, and the destructor then saves the tree.
void BankSettingsWindow::closeBankSettings() { reject(); }

void BankSettingsWindow::resizeEvent(QResizeEvent* event) {
  // The base handler runs first, then the controls are laid out for the new size.
  QDialog::resizeEvent(event);
  layoutBankSettings();
}

// Everything follows the window size: at 528×490 the tabs are 526×410, the tree is 350 wide
// (526·2/3) and 410−96−79 = 235 high, picture1 sits at 351 with width 175−1 = 174, group1 lands at
// 235+96+34 = 365 and group3 at 411, and the type list is 263×(410−60−70 = 280) with group2 at
// 280+60+28 = 368, matching the positions set in the constructor.
void BankSettingsWindow::layoutBankSettings() {
  const int w = width();
  const int h = height();
  settingsTabs->setGeometry(1, settingsTabs->y(), w - 2, h - 80);
  const int tabsW = settingsTabs->width();
  const int tabsH = settingsTabs->height();
  label1->resize(tabsW, label1->height());
  catalogueTree->setGeometry(catalogueTree->x(), catalogueTree->y(), tabsW * 2 / 3,
                             tabsH - label1->height() - 79);
  picture1->setGeometry(catalogueTree->width() + 1, picture1->y(), tabsW / 3 - 1,
                        catalogueTree->height());
  group1->setGeometry(group1->x(), catalogueTree->height() + label1->height() + 34, tabsW,
                      group1->height());
  group3->setGeometry(group3->x(), tabsH + 1, w, group3->height());
  label3->resize(tabsW, label3->height());
  typeList->resize(tabsW / 2, tabsH - label3->height() - 70);
  picture2->setGeometry(typeList->width() + 1, picture2->y(), typeList->width(), typeList->height());
  group2->move(group2->x(), typeList->height() + label3->height() + 28);
}

QSize BankSettingsWindow::leastSize() const {
  // Each row of buttons keeps the margin the form gives it on the left on the
  // right too; the pages stand one pixel in from either side.
  int width = 0;
  for (const QGroupBox* group : {group1, group2, group3}) {
    int left = std::numeric_limits<int>::max(), right = 0;
    for (const QPushButton* b : group->findChildren<QPushButton*>()) {
      left = std::min(left, b->x());
      right = std::max(right, b->geometry().right() + 1);
    }
    // For group1, buttons span 60 to 380+80 = 460, giving 60+460+2 = 522; group3 spans 40 to 480
    // for 520, so the least width is 522.
    width = std::max(width, left + right + (group == group3 ? 0 : 2));
  }
  // The tree keeps a few lines: the window's height less the tabs' strip,
  // the note above the tree, the button rows and the group below the tabs.
  const int treeLines = 6 * catalogueTree->fontMetrics().height();
  // The layout leaves 80 below the tabs and takes 79 plus the note's height from the tree, so the
  // window height is the tree's plus 80 + 96 + 79 = 255.
  const int around = 80 + label1->height() + 79;
  return {width, treeLines + around};
}

void BankSettingsWindow::loadQuestionTypes() {
  typeList->clear();
  // The list is replaced wholly by what the INI file holds now.
  typeList->addItems(readQuestionTypes(files().subjectConfig));
}

namespace {
QStringList listLines(const QListWidget* list) {
  QStringList lines;
  // The lines are taken from the widget, so the bank functions get the list as shown, in the
  // widget's order.
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}
}  // namespace

int BankSettingsWindow::selectedTypeRow() const {
  const int row = typeList->currentRow();
  // A current row can remain while nothing is selected, so a row counts only when its item is also
  // selected.
  return row >= 0 && typeList->item(row)->isSelected() ? row : -1;
}

void BankSettingsWindow::addQuestionType() {
  const QString answer =
      nameAnswer(ui::inputBox(QStringLiteral("请输入要添加的题型"), QStringLiteral("添加题型"), QString(), this));
  if (answer.isEmpty()) return;
  QStringList types = listLines(typeList);
  // types is the list before the new answer; the widget gains the line afterwards without
  // rereading the file.
  bank::addQuestionType(types, answer, files().subjectConfig);
  typeList->addItem(answer);
}

void BankSettingsWindow::deleteQuestionType() {
  // Without a selected line there is no type to delete, and no question goes.
  const int row = selectedTypeRow();
  if (row < 0) return;
  if (ui::messageBox(QStringLiteral("真的要删除该题型吗？"), QString(), ui::BoxIcon::None,
                     ui::BoxButtons::YesNo, this) != ui::BoxAnswer::Yes)
    return;
  QStringList types = listLines(typeList);
  const SubjectFiles f = files();
  // row indexes types directly, since both follow the widget's order.
  bank::deleteQuestionType(types, row, f.questionTable, f.subjectConfig);
  // takeItem hands the item over, so it is deleted here.
  delete typeList->takeItem(row);
  plain(QStringLiteral("该题型连同题目已被删除。"), this);
}

void BankSettingsWindow::renameQuestionType() {
  const int row = selectedTypeRow();
  if (row < 0) return;
  const QString answer =
      nameAnswer(ui::inputBox(QStringLiteral("请输入新题型"), QStringLiteral("修改题型"), QString(), this));
  if (answer.isEmpty()) return;
  QStringList types = listLines(typeList);
  const SubjectFiles f = files();
  bank::renameQuestionType(types, row, answer, f.questionTable, f.subjectConfig);
  // The widget shows answer itself, not a reread of the file.
  typeList->item(row)->setText(answer);
}

void showBankSettings(QWidget* parent) {
  // When bringOpenToFront reports a window already open, no second one is made.
  if (ui::bringOpenToFront<BankSettingsWindow>(parent)) return;
  // The window lives on the stack for the modal exec, so leaving exec destroys it and saves the
  // tree.
  BankSettingsWindow window(parent);
  window.exec();
}

}  // namespace quorlin::bank
