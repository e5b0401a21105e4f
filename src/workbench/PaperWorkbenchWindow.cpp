/*
 * A dialog for composing papers, shared by the manual and wizard kinds, which differ in title and
 * in the stored list routine they use. Construction builds every control at starting geometry,
 * wires the signals, then either hands the window to the caller's created handler or opens the
 * workbench: fill the screen, load the catalogue, list columns, paper tree and filter combos from
 * the current subject's files. Every resize places all controls again from the window size,
 * letting rows grow where the font needs. Closing, through done or destruction, runs
 * closeWorkbench once, which shows the main window, saves the paper tree and releases the Word
 * objects.
 */
#include "workbench/PaperWorkbenchWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include "platform/RunState.h"
#include "bank/BankLayout.h"
#include "bank/CatalogueCascade.h"
#include "bank/CatalogueStore.h"
#include "bank/SubjectConfig.h"
#include "platform/office/PreviewFrame.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/KeepOnEscape.h"
#include "workbench/PaperFolder.h"
#include "workbench/QuestionListModel.h"
#include "workbench/WorkbenchSettings.h"
#include "platform/ui/ColumnFit.h"

namespace quorlin::workbench {

namespace {

// Function-local statics, one per kind, that live for the whole program: each window of a kind
// initializes its listRefreshRoutine from the same slot, and forgetListRefreshRoutines empties
// both.
PaperWorkbenchWindow::ListRoutine& storedListRoutine(WorkbenchKind kind) {
  static PaperWorkbenchWindow::ListRoutine manual;
  static PaperWorkbenchWindow::ListRoutine wizard;
  return kind == WorkbenchKind::Manual ? manual : wizard;
}

// An editable combo gets NoInsert, so a typed name is never added to the list as a new item.
QComboBox* makeCombo(QWidget* parent, const QString& name, QRect place, bool typed) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(typed);
  if (typed) combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setGeometry(place);
  return combo;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, QRect place) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(place);
  return button;
}

QLabel* makeRedLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QPalette red = label->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(red);
  label->adjustSize();
  return label;
}

void fillAndPick(QComboBox* combo, const QStringList& items, int current) {
  combo->addItems(items);
  // An index past the end leaves no current item rather than a wrong one; e.g. picking 2 from two
  // labels leaves the combo blank.
  combo->setCurrentIndex(current < combo->count() ? current : -1);
}

}  // namespace

namespace {

QIcon drawPaperTreeIcon(int imageIndex) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Image 1 draws the folder; every other index, kQuestionImage included, draws the sheet.
  if (imageIndex == kPaperImage) {
    // A folder.
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(1, 5, 14, 9);
    p.drawRect(1, 3, 6, 2);
  } else {
    // A sheet with lines.
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 10, 14);
    for (int y = 4; y <= 11; y += 3) p.drawLine(5, y, 11, y);
  }
  return QIcon(pixmap);
}

}  // namespace

QIcon paperTreeIcon(int imageIndex) {
  // Drawn once: 全部加入 puts thousands of question items into the tree.
  static const QIcon paper = drawPaperTreeIcon(kPaperImage);
  static const QIcon question = drawPaperTreeIcon(kQuestionImage);
  if (imageIndex == kPaperImage) return paper;
  if (imageIndex == kQuestionImage) return question;
  // Any other index gives a null icon, so such an item shows none.
  return {};
}

PaperWorkbenchWindow::PaperWorkbenchWindow(WorkbenchKind kind, QWidget* mainWindow, Handler created,
                                           QWidget* parent)
    : QDialog(parent), listRefreshRoutine(storedListRoutine(kind)), kind_(kind), mainWindow_(mainWindow) {
  buildControls();
  connectHandlers();
  // The window holds the papers being composed: Esc must not drop them.
  ui::keepOpenOnEscape(*this);
  // With a created handler the caller decides what opening does; openWorkbenchWindow runs only
  // without one.
  if (created)
    created(*this);
  else
    openWorkbenchWindow();
}

PaperWorkbenchWindow::~PaperWorkbenchWindow() {
  // The same close steps as done(); the closed_ guard keeps them from running a second time when
  // the dialog was already finished.
  closeWorkbench();
  // The views tear down after this object: what they report then must not
  // reach the handlers of a window that is gone.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

void PaperWorkbenchWindow::forgetListRefreshRoutines() {
  // Both kinds are cleared at once, whichever window calls this.
  storedListRoutine(WorkbenchKind::Manual) = nullptr;
  storedListRoutine(WorkbenchKind::Wizard) = nullptr;
}

// ---- The form -------------------------------------------------------------

void PaperWorkbenchWindow::buildControls() {
  setObjectName(QStringLiteral("PaperWorkbenchWindow"));
  setWindowTitle(kind_ == WorkbenchKind::Manual ? QStringLiteral("TORV>>手动组卷")
                                                : QStringLiteral("智能组卷向导>>2"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinMaxButtonsHint);
  QPalette green = palette();
  green.setColor(QPalette::Window, QColor(128, 160, 128));
  setPalette(green);
  setAutoFillBackground(true);
  resize(800, 600);

  buildMenus();
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));

  browseTabs_ = new QTabWidget(client_);
  browseTabs_->setObjectName(QStringLiteral("目录选择夹"));
  catalogueTree_ = new QTreeWidget;
  catalogueTree_->setObjectName(QStringLiteral("题库目录树形框"));
  catalogueTree_->setHeaderHidden(true);
  knowledgePointList_ = new QTreeWidget;
  knowledgePointList_->setObjectName(QStringLiteral("知识点列表框"));
  knowledgePointList_->setHeaderLabels({QStringLiteral("可供选择的知识点")});
  knowledgePointList_->setRootIsDecorated(false);
  ui::fitColumnToViewport(*knowledgePointList_);
  paperTree_ = new QTreeWidget;
  paperTree_->setObjectName(QStringLiteral("试卷树形框"));
  paperTree_->setHeaderHidden(true);
  paperTree_->setContextMenuPolicy(Qt::CustomContextMenu);
  browseTabs_->addTab(catalogueTree_, QStringLiteral("按章节"));
  browseTabs_->addTab(knowledgePointList_, QStringLiteral("按知识点"));
  browseTabs_->addTab(paperTree_, QStringLiteral("按试卷"));
  // The binding starts with a fresh catalogue tree; runOpeningSteps resets it with the loaded one.
  catalogueTreeBinding_ = std::make_unique<bank::TreeWidgetBinding>(
      catalogueTree_, bank::makeCatalogueTree(), bank::catalogueIcon);
  paperTreeBinding_ =
      std::make_unique<bank::TreeWidgetBinding>(paperTree_, makePaperTree(), paperTreeIcon);

  questionModel_ = new QuestionListModel(this);
  questionList_ = new QTableView(client_);
  questionList_->setObjectName(QStringLiteral("超级列表框"));
  questionList_->setModel(questionModel_);
  questionList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  questionList_->setSelectionMode(QAbstractItemView::SingleSelection);
  questionList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  questionList_->setContextMenuPolicy(Qt::CustomContextMenu);
  questionList_->setWordWrap(false);
  questionList_->verticalHeader()->hide();
  // Fixed row heights: a listing of the whole bank shows at once.
  questionList_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Each row is the font's line height plus 6 pixels.
  questionList_->verticalHeader()->setDefaultSectionSize(questionList_->fontMetrics().height() + 6);
  questionList_->horizontalHeader()->setHighlightSections(false);

  countLabel_ = makeRedLabel(client_, QStringLiteral("题目数标签"), QStringLiteral("当前共有：0题"));
  typeFilterCombo_ = makeCombo(client_, QStringLiteral("题型组合框2"), {0, 0, 120, 20}, false);
  resetCountsButton_ =
      makeButton(client_, QStringLiteral("修改次数清0按钮"), QStringLiteral("提取次数清0"), {0, 0, 90, 22});
  positionLabel_ = makeRedLabel(client_, QStringLiteral("标签1"), QStringLiteral("第0项被选择"));
  // Fixed to fit a six-digit position, so the label's width does not change as the number does.
  positionLabel_->setFixedWidth(positionLabel_->fontMetrics().horizontalAdvance(QStringLiteral("第000000项被选择")));
  positionLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  pagingGroup_ = new QGroupBox(client_);
  pagingGroup_->setObjectName(QStringLiteral("分组框1"));
  // Four buttons 26 apart plus 6 of margin: a group 110 wide and 24 high.
  pagingGroup_->resize(4 * 26 + 6, 24);
  const QStyle::StandardPixmap arrows[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                           QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
  QPushButton** pagers[] = {&firstButton_, &previousButton_, &nextButton_, &lastButton_};
  // Each button sits 26 pixels after the one before from x = 3; the fourth starts at 81 and ends
  // at 105, inside the 110-wide group.
  for (int i = 0; i < 4; ++i) {
    *pagers[i] = makeButton(pagingGroup_, QStringLiteral("图形按钮%1").arg(i + 1), QString(),
                            {3 + 26 * i, 1, 24, 22});
    (*pagers[i])->setIcon(style()->standardIcon(arrows[i]));
    (*pagers[i])->setFlat(true);
  }

  buildFilterGroup();

  previewFrame_ = new office::PreviewFrame(client_);
  previewFrame_->setObjectName(QStringLiteral("控制1"));

  // Two application and document pairs: only wordApp1_'s document events are connected, to refresh
  // the preview after an edit; on closing pair 2's application is quit and released while pair 1's
  // documents are released and the rest handed over.
  wordApp1_ = new office::WordApp(this);
  wordApp1_->setObjectName(QStringLiteral("Word程序1"));
  wordDocs1_ = new office::WordDocs(this);
  wordDocs1_->setObjectName(QStringLiteral("Word文档集1"));
  wordApp2_ = new office::WordApp(this);
  wordApp2_->setObjectName(QStringLiteral("Word程序2"));
  wordDocs2_ = new office::WordDocs(this);
  wordDocs2_->setObjectName(QStringLiteral("Word文档集2"));
}

void PaperWorkbenchWindow::buildMenus() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("menuBar"));
  paperMenu_ = menuBar_->addMenu(QStringLiteral("试卷"));
  paperMenu_->setObjectName(QStringLiteral("试卷"));
  // Goes through publishPaperMenu, so a handler set from outside can take publishPaper's place.
  paperMenu_->addAction(QStringLiteral("发布试卷"), this, &PaperWorkbenchWindow::publishPaperMenu);
  paperMenu_->addSeparator();
  paperMenu_->addAction(QStringLiteral("发布选中"), this, &PaperWorkbenchWindow::publishCheckedQuestions);

  paperFolderMenu_ = menuBar_->addMenu(QStringLiteral("试卷夹"));
  paperFolderMenu_->setObjectName(QStringLiteral("试卷夹"));
  paperFolderMenu_->addAction(QStringLiteral("新建试卷"), this, &PaperWorkbenchWindow::newPaper);
  paperFolderMenu_->addSeparator();
  paperFolderMenu_->addAction(QStringLiteral("加入试题"), this, &PaperWorkbenchWindow::addQuestionToPaper);
  paperFolderMenu_->addSeparator();
  paperFolderMenu_->addAction(QStringLiteral("全部加入"), this, &PaperWorkbenchWindow::addAllQuestionsToPaper);
  paperFolderMenu_->addSeparator();
  paperFolderMenu_->addAction(QStringLiteral("全部取消"), this, &PaperWorkbenchWindow::uncheckAllQuestions);
  paperFolderMenu_->addSeparator();
  paperFolderMenu_->addAction(QStringLiteral("从库中删除"), this, &PaperWorkbenchWindow::deleteQuestionFromBank);

  // A top menu of its own, kept out of the bar: paperTree's pop-up.
  treePopupMenu_ = new QMenu(QStringLiteral("修改"), this);
  treePopupMenu_->setObjectName(QStringLiteral("修改"));
  treePopupMenu_->addAction(QStringLiteral("删除"), this, &PaperWorkbenchWindow::deletePaperTreeItem);
}

void PaperWorkbenchWindow::buildFilterGroup() {
  // The geometry set in this function is a starting point; layoutFilterGroup places these controls
  // again on every resize.
  filterGroup_ = new QGroupBox(client_);
  filterGroup_->setObjectName(QStringLiteral("分组框2"));
  filterGroup_->resize(200, 299);
  courseCombo_ = makeCombo(filterGroup_, QStringLiteral("课程组合框"), {2, 7, 120, 20}, true);
  chapterCombo_ = makeCombo(filterGroup_, QStringLiteral("章组合框"), {2, 29, 120, 20}, true);
  sectionCombo_ = makeCombo(filterGroup_, QStringLiteral("节组合框"), {2, 51, 120, 20}, true);
  knowledgePointCombo_ = makeCombo(filterGroup_, QStringLiteral("单知识点组合框"), {2, 73, 120, 20}, true);
  // The edit starts holding the word 来源; a left click clears it through eventFilter.
  sourceEdit_ = new QLineEdit(QStringLiteral("来源"), filterGroup_);
  sourceEdit_->setObjectName(QStringLiteral("来源编辑框"));
  sourceEdit_->setGeometry(2, 95, 120, 20);
  typeCombo_ = makeCombo(filterGroup_, QStringLiteral("题型组合框"), {123, 7, 60, 20}, true);
  levelCombo_ = makeCombo(filterGroup_, QStringLiteral("适用级别组合框"), {123, 29, 60, 20}, true);
  difficultyCombo_ = makeCombo(filterGroup_, QStringLiteral("难度组合框"), {123, 51, 60, 20}, true);
  saveInfoButton_ = makeButton(filterGroup_, QStringLiteral("修改信息按钮"), QStringLiteral("修改信息"),
                               {123, 73, 60, 21});
  editQuestionButton_ = makeButton(filterGroup_, QStringLiteral("修改内容按钮"), QStringLiteral("修改试题"),
                                   {123, 95, 60, 21});
  pictureBox_ = new QWidget(filterGroup_);
  pictureBox_->setObjectName(QStringLiteral("图片框1"));
  pictureBox_->setGeometry(1, 120, 198, 100);
  sourceSearchButton_ = makeButton(pictureBox_, QStringLiteral("搜索按钮"), QStringLiteral("来源搜索"),
                                   {2, 2, 90, 24});
  keywordSearchButton_ = makeButton(pictureBox_, QStringLiteral("搜索按钮2"), QStringLiteral("关键词搜索"),
                                    {98, 76, 96, 24});
}

void PaperWorkbenchWindow::connectHandlers() {
  using W = PaperWorkbenchWindow;
  // Any change of current catalogue item lists again, including a change to no item.
  connect(catalogueTree_, &QTreeWidget::currentItemChanged, this, [this] { listByCatalogueItem(); });
  // Switching to any tab reloads the knowledge-point list.
  connect(browseTabs_, &QTabWidget::currentChanged, this, [this] { loadKnowledgePointList(); });
  // itemChanged fires on check-state changes, so ticking a knowledge point lists again.
  connect(knowledgePointList_, &QTreeWidget::itemChanged, this, [this] { listByKnowledgePoints(); });
  connect(sourceSearchButton_, &QPushButton::clicked, this, &W::searchBySource);
  connect(keywordSearchButton_, &QPushButton::clicked, this, &W::searchByKeyword);
  connect(typeFilterCombo_, &QComboBox::activated, this, &W::filterByType);
  sourceEdit_->installEventFilter(this);
  // The count grows with every query: the controls right of it follow its width.
  countLabel_->installEventFilter(this);
  // Only a pick from the list runs the cascade, not a name typed and entered.
  for (QComboBox* c : {courseCombo_, chapterCombo_, sectionCombo_}) c->installEventFilter(this);

  // activated is emitted only for the user's choice, not for setCurrentIndex, so filling combos in
  // code runs no cascade.
  connect(courseCombo_, &QComboBox::activated, this, &W::fillChapters);
  connect(chapterCombo_, &QComboBox::activated, this, &W::fillSections);
  connect(sectionCombo_, &QComboBox::activated, this, &W::fillKnowledgePoints);

  // While pagingMove_ is true, a change of current row does not load the preview.
  connect(questionList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now) {
            // A new listing drops the current row: the preview stays until a row is picked.
            if (now.isValid() && !pagingMove_) previewSelectedQuestion();
          });
  connect(firstButton_, &QPushButton::clicked, this, &W::selectFirstRow);
  connect(previousButton_, &QPushButton::clicked, this, &W::selectPreviousRow);
  connect(nextButton_, &QPushButton::clicked, this, &W::selectNextRow);
  connect(lastButton_, &QPushButton::clicked, this, &W::selectLastRow);
  connect(saveInfoButton_, &QPushButton::clicked, this, &W::saveQuestionInfo);
  connect(resetCountsButton_, &QPushButton::clicked, this, &W::resetDrawCounts);

  connect(paperTree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* now) { listPaperTreeItem(now ? 1 : 0); });
  connect(paperTree_, &QTreeWidget::itemDoubleClicked, this, [this] { choosePaper(); });
  connect(paperTree_, &QTreeWidget::customContextMenuRequested, this, &W::showPaperTreeMenu);
  connect(questionList_, &QTableView::customContextMenuRequested, this, &W::showQuestionListMenu);
  connect(questionModel_, &QuestionListModel::checkChanged, this, &W::questionCheckChanged);

  connect(editQuestionButton_, &QPushButton::clicked, this, &W::editQuestionDocument);
  connect(wordApp1_, &office::WordApp::wordDocumentEvent, this, &W::updatePreviewAfterEdit);
}

// ---- Opening --------------------------------------------------------------

void PaperWorkbenchWindow::openWorkbenchWindow() {
  // Geometry first; the paper node is set to 0, the root and so no paper, before the trees and
  // combos are loaded.
  moveFullScreen();
  currentPaperNode = 0;
  runOpeningSteps();
}

void PaperWorkbenchWindow::moveFullScreen() {
  // The flag lets showEvent check the fit again after the window is framed.
  fillScreen_ = true;
  fitToAvailableArea();
}

void PaperWorkbenchWindow::fitToAvailableArea() {
  QScreen* screen = this->screen();
  if (!screen) return;
  // The screen less its panels, frame and title bar included: nothing of the
  // window lies under a panel or past the screen's edge.
  const QRect area = screen->availableGeometry();
  // Before the window has a handle there are no frame margins, so the whole available area is used
  // and showEvent fits again later.
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  // Example: an area of 1920 by 1040 at 0,0 with margins of 1, 30, 1, 1 gives 1918 by 1009 at
  // 1,30, so the framed window fills the area exactly.
  setGeometry(area.marginsRemoved(frame));
}

void PaperWorkbenchWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The frame is known once the window manager has framed the window, which
  // happens soon after showing: the fit is checked then (a teacher's later
  // moves are left alone).
  if (!fillScreen_) return;
  // Two checks, at once and after half a second, since the frame may arrive late; each fits again
  // only when the frame lies outside the available area.
  for (int delay : {0, 500})
    QTimer::singleShot(delay, this, [this] {
      if (QScreen* screen = this->screen(); screen && !screen->availableGeometry().contains(frameGeometry()))
        fitToAvailableArea();
    });
}

void PaperWorkbenchWindow::runOpeningSteps() {
  // The subject's file paths are read once for all the steps below.
  const bank::SubjectFiles files = bank::currentSubjectFiles();

  bank::NumberedTree catalogue = bank::makeCatalogueTree();
  bank::loadCatalogue(catalogue, files.catalogueTable, subjectName());
  catalogueTreeBinding_->reset(std::move(catalogue));

  QStringList titles = questionColumnTitles(files.questionTable);
  if (titles.isEmpty()) {
    // No question table: the list keeps its columns and stays empty.
    for (const table::FieldDef& f : bank::questionTableFields()) titles << f.name;
    // The last field of the table layout is left out of the titles.
    titles.removeLast();
  }
  questionModel_->setColumnTitles(titles);
  // Only when the preview column exists is it given 200 pixels.
  if (titles.size() > kPreviewColumn) questionList_->setColumnWidth(kPreviewColumn, 200);
  // Every table the engine holds open is closed here, before the paper folder is read.
  table::tables().closeAllTables();

  bank::NumberedTree papers = makePaperTree();
  // A failed load leaves the tree holding only its root; the window opens either way.
  loadPaperFolder(papers, files.paperFolderTable);
  paperTreeBinding_->reset(std::move(papers));

  typeFilterCombo_->clear();
  typeFilterCombo_->addItems(bank::readQuestionTypes(files.subjectConfig));
  typeFilterCombo_->setCurrentIndex(-1);

  initFilterCombos();
}

void PaperWorkbenchWindow::initFilterCombos() {
  // The main window stays hidden while the workbench is up; closeWorkbench shows it again.
  if (mainWindow_) mainWindow_->hide();
  // Index 2 for difficulty and level and 0 for type; a combo with fewer items stays blank.
  fillAndPick(difficultyCombo_, difficultyLabels(), 2);
  fillAndPick(levelCombo_, levelLabels(), 2);
  fillAndPick(typeCombo_, bank::readQuestionTypes(bank::currentSubjectFiles().subjectConfig), 0);
  // With no answer from catalogueChildren the course combo is left unfilled; with an empty list it
  // shows no course.
  if (auto courses = bank::catalogueChildren(bank::currentSubjectFiles().catalogueTable,
                                             bank::kSubjectItemIndex)) {
    for (const bank::CascadeItem& item : *courses) courseCombo_->addItem(item.text, item.value);
    courseCombo_->setCurrentIndex(courseCombo_->count() > 0 ? 0 : -1);
  }
}

int PaperWorkbenchWindow::addPaperTreeItem(int parent, const QString& text, int image) {
  // The same image is passed for both icon slots of the binding.
  return paperTreeBinding_->add(parent, text, image, image);
}

// ---- Layout ---------------------------------------------------------------

void PaperWorkbenchWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layoutWorkbench();
}

namespace {

// A control's height: the given one, or more where its font needs more.
int heightFor(const QWidget* w, int given) { return std::max(given, w->minimumSizeHint().height()); }

}  // namespace

void PaperWorkbenchWindow::layoutWorkbench() {
  const int W = width();
  const int H = height();
  const int menuHeight = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, W, menuHeight);
  const int clientH = H - menuHeight;
  client_->setGeometry(0, menuHeight, W, clientH);

  // The tabs and the filter group share the height under the menu: each
  // keeps half of the window where that fits, and never covers the other.
  const int tabsH = std::max(0, std::min(H / 2, (clientH - 4) / 2));
  browseTabs_->setGeometry(1, 1, W / 4, tabsH);
  const int tabsW = browseTabs_->width();
  // placeCountRow then chains the combo and button off the label's right edge.
  countLabel_->move(tabsW + 2, 1);
  placeCountRow();
  // Only the height changes; the width set in buildControls stays.
  positionLabel_->resize(positionLabel_->width(), heightFor(positionLabel_, positionLabel_->height()));
  pagingGroup_->move(W - pagingGroup_->width() - 4, 1);
  // 2 left of the paging group: the label's right edge does not reach under it.
  positionLabel_->move(pagingGroup_->x() - 2 - positionLabel_->width(), 1);
  // The list starts under the row above it, at 24 unless that row is taller.
  int rowBottom = 0;
  for (const QWidget* w : {static_cast<QWidget*>(countLabel_), static_cast<QWidget*>(typeFilterCombo_),
                           static_cast<QWidget*>(resetCountsButton_), static_cast<QWidget*>(positionLabel_),
                           static_cast<QWidget*>(pagingGroup_)})
    rowBottom = std::max(rowBottom, w->geometry().bottom() + 1);
  // Example: a paging group 24 high at y = 1 has its bottom at 24, so rowBottom is 25 and the list
  // starts at 26.
  const int listTop = std::max(24, rowBottom + 1);
  // Three quarters of the width, never past the right edge: W = 800 gives tabsW 200 and min(600,
  // 599) = 599.
  const int listW = std::min(W / 4 * 3, W - (tabsW + 1));
  questionList_->setGeometry(tabsW + 1, listTop, listW, H / 3);
  const int previewTop = questionList_->geometry().bottom() + 1;
  // H/3*2 + 24 where it fits, cut to the client bottom and never negative.
  previewFrame_->setGeometry(tabsW + 1, previewTop, listW,
                             std::max(0, std::min(H / 3 * 2 + 24, clientH - previewTop - 1)));
  filterGroup_->setGeometry(1, clientH - tabsH - 2, tabsW, std::max(0, tabsH - 1));
  layoutFilterGroup();
}

void PaperWorkbenchWindow::placeCountRow() {
  typeFilterCombo_->setGeometry(countLabel_->x() + countLabel_->width() + 2, countLabel_->y(),
                                typeFilterCombo_->width(), heightFor(typeFilterCombo_, 20));
  // The button keeps its own y from construction.
  resetCountsButton_->setGeometry(typeFilterCombo_->x() + typeFilterCombo_->width() + 2, resetCountsButton_->y(),
                                  resetCountsButton_->width(), heightFor(resetCountsButton_, 22));
}

void PaperWorkbenchWindow::layoutFilterGroup() {
  // Five rows, 20 high and 2 apart from top 7 where the font allows; taller
  // rows keep the same gaps.
  const int rowH = std::max({heightFor(courseCombo_, 20), heightFor(sourceEdit_, 20), heightFor(saveInfoButton_, 21)});
  // Example: rowH 20 puts the rows at 7, 29, 51, 73 and 95, the positions buildFilterGroup used.
  const auto rowTop = [rowH](int row) { return 7 + row * (rowH + 2); };
  const int groupW = filterGroup_->width();
  // Example: a group 200 wide gives courseW 133; the left column spans x 2 to 133, and the right
  // starts at 134 with width min(66, 66) = 66, ending at 199 inside the group.
  const int courseW = groupW * 2 / 3;
  QWidget* const left[] = {courseCombo_, chapterCombo_, sectionCombo_, knowledgePointCombo_, sourceEdit_};
  QWidget* const right[] = {typeCombo_, levelCombo_, difficultyCombo_, saveInfoButton_, editQuestionButton_};
  // The left column ends where the right one starts at courseW + 1; the
  // right one ends at the group's edge at the latest.
  const int rightW = std::min(courseW / 2, groupW - courseW - 1);
  for (int row = 0; row < 5; ++row) {
    left[row]->setGeometry(2, rowTop(row), courseW - 1, rowH);
    right[row]->setGeometry(courseW + 1, rowTop(row), rightW, rowH);
  }
  // The picture box starts 3 below the sixth row slot; its height is half the group's at most and
  // never more than the room left.
  const int pictureTop = rowTop(5) + 3;
  pictureBox_->setGeometry(1, pictureTop, groupW - 2,
                           std::max(0, std::min(filterGroup_->height() / 2, filterGroup_->height() - pictureTop - 1)));
  sourceSearchButton_->resize(sourceSearchButton_->width(), heightFor(sourceSearchButton_, 24));
  keywordSearchButton_->resize(keywordSearchButton_->width(), heightFor(keywordSearchButton_, 24));
  // Placed after its height is settled, so the keyword button sits on the picture box's bottom,
  // 100 from its right edge.
  keywordSearchButton_->move(pictureBox_->width() - 100, pictureBox_->height() - keywordSearchButton_->height());
}

void PaperWorkbenchWindow::publishPaperMenu() {
  if (publishPaperHandler_)
    publishPaperHandler_(*this);
  else
    publishPaper();
}

// ---- Closing --------------------------------------------------------------

void PaperWorkbenchWindow::done(int result) {
  // closeWorkbench runs before QDialog::done, while the window and its views still exist.
  closeWorkbench();
  QDialog::done(result);
}

void PaperWorkbenchWindow::closeWorkbench() {
  // done and the destructor both call this; the steps run only the first time.
  if (closed_) return;
  closed_ = true;
  if (mainWindow_) mainWindow_->show();
  // The window closes whatever the save returns.
  savePaperFolder(paperTreeBinding_->model(), bank::currentSubjectFiles().paperFolderTable);
  // Pair 2 goes in this order: its documents released, its application quit, then released.
  office::wordReleaseDocuments(*wordDocs2_);
  office::wordQuitApplication(*wordApp2_);
  office::wordReleaseApp(*wordApp2_);
  // The published paper is brought forward before pair 1's documents are released.
  if (paperPublished_) bringPaperToFront();
  office::wordReleaseDocuments(*wordDocs1_);
  // The paper published from this window, or a question opened for editing,
  // stays open in the teacher's Writer.
  handOverPaperWord();
}

bool PaperWorkbenchWindow::eventFilter(QObject* watched, QEvent* event) {
  // The click still reaches the edit after clearing, since this branch does not return.
  if (watched == sourceEdit_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    clearSourceBox();
  // After a new count the label's resize moves the combo and button beside it.
  if (watched == countLabel_ && event->type() == QEvent::Resize) placeCountRow();
  if (event->type() == QEvent::KeyPress &&
      (watched == courseCombo_ || watched == chapterCombo_ || watched == sectionCombo_)) {
    // An editable combo takes Enter on a typed name as picking that item; the
    // open list has its own Enter and never comes here.
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true swallows Enter, so no activated signal fires and no cascade runs on a typed
    // name.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ---- The list as other handlers use it ------------------------------------

int PaperWorkbenchWindow::currentRow() const {
  const QModelIndex current = questionList_->selectionModel()->currentIndex();
  // -1 when no row is current, as after a new listing.
  return current.isValid() ? current.row() : -1;
}

QString PaperWorkbenchWindow::currentRowText(int column) const {
  return questionModel_->cellText(currentRow(), column);
}

void PaperWorkbenchWindow::selectRow(int row) {
  // Rows out of range are ignored, so a move past either end of the list does nothing.
  if (row < 0 || row >= questionModel_->rowCount()) return;
  const QModelIndex at = questionModel_->index(row, 0);
  // Rows selects the whole row; the change of current row previews it unless pagingMove_ is set.
  questionList_->selectionModel()->setCurrentIndex(
      at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  questionList_->scrollTo(at);
}

void PaperWorkbenchWindow::setCountLabel(int count) {
  countLabel_->setText(QStringLiteral("当前共有：") + QString::number(count) + QStringLiteral("题"));
  // adjustSize resizes the label, and its Resize event makes eventFilter place the count row
  // again.
  countLabel_->adjustSize();
}

void PaperWorkbenchWindow::showRows(const std::vector<QuestionRow>& rows) {
  // The model takes the whole new list of rows in one call.
  questionModel_->setRows(rows);
}

}  // namespace quorlin::workbench
