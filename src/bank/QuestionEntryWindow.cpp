/*
 * A stay-on-top entry window that hides the main window while it is open and drives a Word
 * instance of its own. It fills combos from the subject's catalogue and from INI lists, and
 * collects the knowledge points for a question in a small list that grows upward. Its buttons open
 * or start a document and run named macros to select questions. Saving runs a macro, then files
 * the question with the picked attributes. closeQuestionEntry runs only once, from done() or from
 * the destructor; it releases Word, closes every table and shows the main window again.
 */
#include "bank/QuestionEntryWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <iterator>

#include "platform/RunState.h"
#include "bank/BankLayout.h"
#include "bank/CascadeCombos.h"
#include "bank/CatalogueCascade.h"
#include "bank/DuplicateNotice.h"
#include "bank/QuestionFiling.h"
#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/office/UnsavedChanges.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/table/TableEngine.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/ControlHeights.h"
#include "platform/ui/KeepOnEscape.h"

namespace quorlin::bank {
namespace {

// Shown in the source box until a left click clears it, and put back whenever the box is left
// empty.
const QString kSourcePlaceholder = QStringLiteral("来源");
const QString kNoWordText = QStringLiteral("还没有打开Word文档!");
const QString kNoWordTitle = QStringLiteral("错误！");

// One combo: its name, its place in its group and whether the teacher may
// type into it.
QComboBox* makeCombo(QWidget* group, const QString& name, QRect place, bool typed) {
  auto* combo = new QComboBox(group);
  combo->setObjectName(name);
  combo->setEditable(typed);
  // With NoInsert, text the teacher types is never added to the item list.
  if (typed) combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setGeometry(place);
  return combo;
}

// The texts of an INI list: a count key and keys 1…count.
QStringList iniList(const QString& path, const QString& section, const QString& countKey,
                    const QString& itemKey) {
  return ini::readNumberedList(path, section, countKey, itemKey);
}

// An index past the items picks none; for example, a two-item list asked for index 2 shows nothing
// picked.
void fillAndPick(QComboBox* combo, const QStringList& items, int current) {
  combo->addItems(items);
  combo->setCurrentIndex(current < combo->count() ? current : -1);
}

// A function-local static shared by every window: when set, writerShown returns it instead of
// asking the office layer.
std::optional<bool>& writerShownOverride() {
  static std::optional<bool> shown;
  return shown;
}

// The text of a combo's current item; empty when none is current.
QString currentItemText(const QComboBox* combo) { return combo->itemText(combo->currentIndex()); }

}  // namespace

// The controls must exist before initQuestionEntry fills them.
QuestionEntryWindow::QuestionEntryWindow(QWidget* mainWindow, QWidget* parent)
    : QDialog(parent), mainWindow_(mainWindow) {
  buildControls();
  initQuestionEntry();
}

// Needed for windows that are destroyed without done(); after done() the closed_ flag makes this
// call do nothing.
QuestionEntryWindow::~QuestionEntryWindow() { closeQuestionEntry(); }

void QuestionEntryWindow::buildControls() {
  setObjectName(QStringLiteral("QuestionEntryWindow"));
  setWindowTitle(QStringLiteral("Quorlin-->>试题录入窗口"));
  // Stays on top so it remains usable over the Word window.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);

  group1_ = new QGroupBox(this);
  group1_->setObjectName(QStringLiteral("分组框1"));
  group1_->setGeometry(2, 1, 160, 130);
  group2_ = new QGroupBox(this);
  group2_->setObjectName(QStringLiteral("分组框2"));
  group2_->setGeometry(167, 1, 223, 130);

  subjectCombo_ = makeCombo(group1_, QStringLiteral("科目组合框"), {7, 8, 56, 20}, true);
  courseCombo_ = makeCombo(group1_, QStringLiteral("课程组合框"), {69, 8, 88, 20}, false);
  chapterCombo_ = makeCombo(group1_, QStringLiteral("章组合框"), {7, 32, 151, 20}, false);
  sectionCombo_ = makeCombo(group1_, QStringLiteral("节组合框"), {7, 56, 151, 20}, false);
  knowledgePointCombo_ = makeCombo(group1_, QStringLiteral("单知识点组合框"), {7, 80, 151, 20}, false);
  knowledgePointList_ = new QListWidget(group1_);
  knowledgePointList_->setObjectName(QStringLiteral("知识点列表框"));
  knowledgePointList_->setGeometry(7, 105, 151, 20);

  typeCombo_ = makeCombo(group2_, QStringLiteral("题型组合框"), {6, 10, 139, 16}, true);
  levelCombo_ = makeCombo(group2_, QStringLiteral("适用级别组合框"), {6, 32, 139, 16}, true);
  difficultyCombo_ = makeCombo(group2_, QStringLiteral("难度组合框"), {6, 54, 139, 16}, true);
  sourceEdit_ = new QLineEdit(kSourcePlaceholder, group2_);
  sourceEdit_->setObjectName(QStringLiteral("来源编辑框"));
  sourceEdit_->setGeometry(6, 78, 139, 20);
  allKnowledgePointCombo_ = makeCombo(group2_, QStringLiteral("多知识点组合框"), {6, 103, 139, 16}, true);

  // Both Word objects are children of group1_, so Qt deletes them with the window.
  wordApp1_ = new office::WordApp(group1_);
  wordApp1_->setObjectName(QStringLiteral("Word程序1"));
  wordDocs1_ = new office::WordDocs(group1_);
  wordDocs1_->setObjectName(QStringLiteral("Word文档集1"));

  struct ButtonDef {
    const char* name;
    const char* text;
    int top;
    void (QuestionEntryWindow::*handler)();
  };
  const ButtonDef buttons[] = {
      {"打开按钮", "打开", 10, &QuestionEntryWindow::openQuestionDocument},
      {"新建按钮", "新建", 33, &QuestionEntryWindow::newQuestionDocument},
      {"选中当前题按钮", "选中当前题", 56, &QuestionEntryWindow::selectCurrentQuestion},
      {"选中下一题按钮", "选中下一题", 79, &QuestionEntryWindow::selectNextQuestion},
      {"保存按钮", "保存", 105, &QuestionEntryWindow::saveQuestion},
  };
  // With the tops 10, 33, 56, 79 and 105, the heights come to 23, 23, 23, 24 (the smaller of 24
  // and 26) and 24 for the last button.
  for (size_t i = 0; i < std::size(buttons); ++i) {
    const ButtonDef& def = buttons[i];
    auto* button = new QPushButton(QString::fromUtf8(def.text), group2_);
    button->setObjectName(QString::fromUtf8(def.name));
    // The form lets each button reach one pixel into the next; here it ends where the next begins.
    const int height = i + 1 < std::size(buttons) ? std::min(24, buttons[i + 1].top - def.top) : 24;
    button->setGeometry(150, def.top, 69, height);
    connect(button, &QPushButton::clicked, this, def.handler);
  }

  // activated fires only on the teacher's picks, so each pick refills the levels below it, while
  // setCurrentIndex calls in code refill nothing.
  connect(courseCombo_, &QComboBox::activated, this, &QuestionEntryWindow::fillChapters);
  connect(chapterCombo_, &QComboBox::activated, this, &QuestionEntryWindow::fillSections);
  connect(sectionCombo_, &QComboBox::activated, this, &QuestionEntryWindow::fillKnowledgePoints);
  connect(knowledgePointCombo_, &QComboBox::activated, this, &QuestionEntryWindow::pickKnowledgePoint);
  connect(allKnowledgePointCombo_, &QComboBox::activated, this, &QuestionEntryWindow::addKnowledgePoint);
  // Both filters are handled in eventFilter.
  allKnowledgePointCombo_->installEventFilter(this);
  sourceEdit_->installEventFilter(this);
  // The combo is left when focus goes to another control of this window; its
  // own drop-down (a window of its own) or another application is no leave.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    const auto inCombo = [this](const QWidget* w) {
      return w == allKnowledgePointCombo_ || allKnowledgePointCombo_->isAncestorOf(w);
    };
    if (old && now && inCombo(old) && !inCombo(now) && now->window() == this) hidePointList();
  });

  ui::keepOpenOnEscape(*this);  // it holds the teacher's Writer document
  ui::growLowControls(*this);
  // The groups' own margin all round, no band below them.
  setFixedSize(ui::clientSizeForControls(*this, group1_->x()));
}

void QuestionEntryWindow::initQuestionEntry() {
  // Shown again by closeQuestionEntry.
  if (mainWindow_) mainWindow_->hide();
  subjectCombo_->setEditText(subjectName());

  const QString appConfig = programFile(kAppConfigName);
  // Index 2 preselects the third difficulty and the third level; a list with fewer than three
  // items leaves none picked.
  fillAndPick(difficultyCombo_, iniList(appConfig, QStringLiteral("难度"), QStringLiteral("难度数"),
                                        QStringLiteral("难度")), 2);
  fillAndPick(levelCombo_, iniList(appConfig, QStringLiteral("适用级别"), QStringLiteral("级别数"),
                                   QStringLiteral("级别")), 2);
  const SubjectFiles files = currentBankSubjectFiles();
  fillAndPick(typeCombo_, iniList(files.subjectConfig, kTypeSection, kTypeCountKey, QStringLiteral("题型")), 0);

  // Courses are added only when the catalogue could be read. The first course is preselected, but
  // chapters stay empty until a course is activated.
  if (auto courses = catalogueChildren(files.catalogueTable, kSubjectItemIndex)) {
    for (const CascadeItem& item : *courses) courseCombo_->addItem(item.text, item.value);
    courseCombo_->setCurrentIndex(courseCombo_->count() > 0 ? 0 : -1);
  }

  // Top-right corner with a 4-pixel margin; on a 1920-pixel-wide screen a 400-wide window goes to
  // x 1516.
  if (QScreen* screen = this->screen()) move(screen->geometry().width() - width() - 4, 4);

  allKnowledgePointCombo_->clear();
  if (auto points = catalogueKnowledgePoints(files.catalogueTable))
    allKnowledgePointCombo_->addItems(*points);
  // An editable combo shows nothing picked until the teacher picks.
  allKnowledgePointCombo_->setCurrentIndex(-1);
}

// Every way of closing the dialog ends here; returning before QDialog::done keeps the dialog open.
void QuestionEntryWindow::done(int result) {
  // Cancelled by the teacher: the window and the Writer stay as they were.
  if (!mayEndEntryWriter()) return;
  closeQuestionEntry();
  QDialog::done(result);
}

// The flag makes a second call, from the destructor after done(), do nothing.
void QuestionEntryWindow::closeQuestionEntry() {
  if (closed_) return;
  closed_ = true;
  office::wordCloseDocuments(*wordDocs1_);
  office::wordReleaseDocuments(*wordDocs1_);
  office::wordQuitApplication(*wordApp1_);
  office::wordReleaseApp(*wordApp1_);
  // This closes every open table, not only the ones this window opened.
  table::tables().closeAllTables();
  if (mainWindow_) mainWindow_->show();
}

// ---- The catalogue cascade ------------------------------------------------

void QuestionEntryWindow::fillChildCombo(QComboBox* picked, std::initializer_list<QComboBox*> below) {
  // The points list is cleared only when the free function reports true.
  if (bank::fillChildCombo(picked, below, currentBankSubjectFiles().catalogueTable))
    knowledgePointList_->clear();
}

void QuestionEntryWindow::fillChapters() {
  fillChildCombo(courseCombo_, {chapterCombo_, sectionCombo_, knowledgePointCombo_});
}

void QuestionEntryWindow::fillSections() {
  fillChildCombo(chapterCombo_, {sectionCombo_, knowledgePointCombo_});
}

void QuestionEntryWindow::fillKnowledgePoints() { fillChildCombo(sectionCombo_, {knowledgePointCombo_}); }

// ---- The knowledge-point list ---------------------------------------------

void QuestionEntryWindow::pickKnowledgePoint() {
  // Replaces the list with the one picked point and resets it to a single row, so the upward
  // growth in addKnowledgePoint restarts from top 105.
  knowledgePointList_->setVisible(true);
  knowledgePointList_->clear();
  knowledgePointList_->addItem(currentItemText(knowledgePointCombo_));
  knowledgePointList_->setGeometry(7, 105, 105, 20);
}

// A point already listed is ignored. Each new point raises the top by 20: after two additions the
// top is 65 and the height 60.
void QuestionEntryWindow::addKnowledgePoint() {
  const QString point = currentItemText(allKnowledgePointCombo_);
  for (int i = 0; i < knowledgePointList_->count(); ++i)
    if (knowledgePointList_->item(i)->text() == point) return;
  knowledgePointList_->addItem(point);
  // The list grows upward, its bottom edge staying put.
  QRect place = knowledgePointList_->geometry();
  place.setTop(place.top() - 20);
  knowledgePointList_->setGeometry(place);
}

void QuestionEntryWindow::showPointList() { knowledgePointList_->setVisible(true); }
void QuestionEntryWindow::hidePointList() { knowledgePointList_->setVisible(false); }

// ---- The source box ---------------------------------------------------------

void QuestionEntryWindow::clearSourceBox() { sourceEdit_->clear(); }

void QuestionEntryWindow::restoreSourcePlaceholder() {
  if (sourceEdit_->text().isEmpty()) sourceEdit_->setText(kSourcePlaceholder);
}

// A left click empties the source box, placeholder included, and leaving it restores the
// placeholder if it is still empty. Focus entering the all-points combo shows the list. Events are
// always passed on, so the controls still receive them.
bool QuestionEntryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sourceEdit_) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      clearSourceBox();
    else if (event->type() == QEvent::FocusOut)
      restoreSourcePlaceholder();
  } else if (watched == allKnowledgePointCombo_ && event->type() == QEvent::FocusIn) {
    showPointList();
  }
  return QDialog::eventFilter(watched, event);
}

// ---- The window's Writer --------------------------------------------------

void QuestionEntryWindow::shutEntryWord() {
  // The same Word release steps as in closeQuestionEntry, without closing tables or showing the
  // main window.
  office::wordCloseDocuments(*wordDocs1_);
  office::wordReleaseDocuments(*wordDocs1_);
  office::wordQuitApplication(*wordApp1_);
  office::wordReleaseApp(*wordApp1_);
}

bool QuestionEntryWindow::startEntryWord(bool newDocument) {
  // An instance for which wordStarted reports 1 is shut first, so each start binds its documents
  // afresh.
  if (office::wordStarted(*wordApp1_) == 1) shutEntryWord();
  // The office layer has told the teacher why it could not start.
  if (!office::wordStart(*wordApp1_)) return false;
  office::wordVisible(*wordApp1_, 1);
  office::wordBindDocuments(*wordDocs1_, *wordApp1_, newDocument);
  return true;
}

void QuestionEntryWindow::attachTemplate() {
  if (std::unique_ptr<office::WordDocument> document = office::wordActiveDocument(*wordDocs1_))
    document->setProperty("AttachedTemplate", programFile(kTemplateName));
}

void QuestionEntryWindow::setWriterShownForTests(std::optional<bool> shown) { writerShownOverride() = shown; }

bool QuestionEntryWindow::writerShown() const {
  if (writerShownOverride()) return *writerShownOverride();
  // Headless office mode counts as not shown.
  return !office::officeHeadless() && office::wordVisible(*wordApp1_) == 1;
}

// Before the Writer goes (打开, 新建, closing the window): every document in
// it that the teacher sees with unsaved changes, the bound one and any they
// opened there themselves, is saved, dropped or kept as the teacher answers,
// as Word asks before it quits. False: keep all.
bool QuestionEntryWindow::mayEndEntryWriter() {
  // With no running Writer, or none the teacher can see, there is nothing to ask.
  if (office::wordStarted(*wordApp1_) != 1 || !writerShown()) return true;
  return office::wordAskToSaveChanges(*wordApp1_, this);
}

// Order: ask about unsaved work, restart the Writer, then pick the file; cancelling the file
// dialog leaves the fresh Writer running with no file opened.
void QuestionEntryWindow::openQuestionDocument() {
  if (!mayEndEntryWriter()) return;
  if (!startEntryWord(false)) return;
  const QString path = ui::openFileDialog(QString(), QString(), this);
  if (path.isEmpty()) return;
  office::wordOpenDocument(*wordDocs1_, path);
  attachTemplate();
}

void QuestionEntryWindow::newQuestionDocument() {
  if (!mayEndEntryWriter()) return;
  if (!startEntryWord(true)) return;
  attachTemplate();
}

// Tells the teacher when there is no Writer; each macro button checks this first.
bool QuestionEntryWindow::entryWordRunning() {
  if (office::wordStarted(*wordApp1_) == 1) return true;
  ui::messageBox(kNoWordText, kNoWordTitle, ui::BoxIcon::Exclamation, ui::BoxButtons::Ok, this);
  return false;
}

void QuestionEntryWindow::selectCurrentQuestion() {
  if (!entryWordRunning()) return;
  office::wordRunMacro(*wordDocs1_, QStringLiteral("当前题"));
  office::wordDocumentsAfterSelect(*wordDocs1_);
}

void QuestionEntryWindow::selectNextQuestion() {
  if (!entryWordRunning()) return;
  office::wordRunMacro(*wordDocs1_, QStringLiteral("下一题"));
  // Runs two macros in this order before the selection step.
  office::wordRunMacro(*wordDocs1_, QStringLiteral("滚屏"));
  office::wordDocumentsAfterSelect(*wordDocs1_);
}

// ---- Saving ---------------------------------------------------------------

void QuestionEntryWindow::saveQuestion() {
  // An empty list, or an empty first entry, asks whether to go on; on yes,
  // kUndefinedKnowledgePoint is appended as the point.
  if (knowledgePointList_->count() == 0 || knowledgePointList_->item(0)->text().isEmpty()) {
    if (ui::messageBox(QStringLiteral("没有设置知识点！是否继续？"), QStringLiteral("警告！"),
                       ui::BoxIcon::None, ui::BoxButtons::YesNo, this) != ui::BoxAnswer::Yes)
      return;
    knowledgePointList_->addItem(kUndefinedKnowledgePoint);
  }
  // Checked after the knowledge-point question, so a yes can add the undefined point even when no
  // Writer is running.
  if (!entryWordRunning()) return;
  // Nothing is filed unless the 保存 macro reports success.
  if (!office::wordRunMacro(*wordDocs1_, QStringLiteral("保存"))) return;

  QuestionAttributes attributes;
  attributes.course = currentItemText(courseCombo_);
  attributes.chapter = currentItemText(chapterCombo_);
  attributes.section = currentItemText(sectionCombo_);
  attributes.type = currentItemText(typeCombo_);
  attributes.level = currentItemText(levelCombo_);
  attributes.difficultyLabel = currentItemText(difficultyCombo_);
  attributes.userName = runState().currentUserName;
  // The placeholder text itself is filed if the teacher never replaced it.
  attributes.source = sourceEdit_->text();

  QStringList points;
  for (int i = 0; i < knowledgePointList_->count(); ++i) points.append(knowledgePointList_->item(i)->text());

  // The hooks let fileQuestion report a duplicate or a failed record through this window's
  // dialogs.
  FilingHooks hooks;
  hooks.duplicateFound = [this] { DuplicateNotice::showModal(this); };
  hooks.recordFailed = [this] {
    ui::messageBox(QStringLiteral("操作数据库失败，请重试！"), QStringLiteral("出错了！"),
                   ui::BoxIcon::None, ui::BoxButtons::Ok, this);
  };
  fileQuestion(currentSubjectFiles(), attributes, points, hooks);

  if (knowledgePointList_->item(0)->text() == kUndefinedKnowledgePoint) knowledgePointList_->clear();
  // After saving, the next question is selected at once.
  selectNextQuestion();
}

}  // namespace quorlin::bank
