#pragma once
// The paper workbench: browses the bank by catalogue, knowledge point and
// paper, lists and filters questions, previews the selected one read-only,
// keeps the paper folders and publishes papers to Writer. One window type in
// two instances: manual composition ("TORV>>手动组卷", modal) and the
// wizard's step 2 ("智能组卷向导>>2", modeless). The two differ only in their
// created handler and their 发布试卷 handler; each keeps its own state.
//
// The handlers are spread over files by what they do: opening, layout and
// closing (PaperWorkbenchWindow.cpp), the question list and its queries
// (WorkbenchQueries.cpp), the attribute combos, preview, paging and question
// edits (WorkbenchAttributes.cpp), papers and checked questions
// (WorkbenchPapers.cpp), publishing (WorkbenchPublish.cpp) and editing a
// question in Writer (WorkbenchEditing.cpp).
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

#include "bank/TreeWidgetBinding.h"
#include "workbench/PublishPlan.h"
#include "workbench/QuestionRows.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QWidget;

namespace quorlin::office {
class PreviewFrame;
class WordApp;
class WordDocs;
}  // namespace quorlin::office

namespace quorlin::workbench {

class QuestionListModel;
struct PublishExtras;

enum class WorkbenchKind { Manual, Wizard };

class PaperWorkbenchWindow : public QDialog {
  Q_OBJECT
 public:
  using Handler = std::function<void(PaperWorkbenchWindow&)>;
  // Re-runs the list's last query; see refreshQuestionList.
  using ListRoutine = std::function<void(PaperWorkbenchWindow&)>;

  // Builds the window and runs its created handler: openWorkbenchWindow for
  // the manual instance unless `created` is given (the wizard supplies
  // openWizardComposition, which calls moveFullScreen and runOpeningSteps).
  // mainWindow is hidden while the window lives; it may be null.
  PaperWorkbenchWindow(WorkbenchKind kind, QWidget* mainWindow, Handler created = {},
                       QWidget* parent = nullptr);
  ~PaperWorkbenchWindow() override;

  WorkbenchKind kind() const { return kind_; }

  // The paper that 加入试题, 全部加入 and 发布试卷 act on: a paperTree item
  // number, 0 (the root) while no paper is chosen.
  int currentPaperNode = 0;
  // The re-run of the list's last query, kept per instance kind from one
  // opening of the window to the next; empty before any query ran.
  ListRoutine& listRefreshRoutine;
  // Forgets both kinds' routines (a fresh program run, for tests).
  static void forgetListRefreshRoutines();

  // The wizard instance's 发布试卷 runs this instead of publishPaper.
  void setPublishPaperHandler(Handler handler) { publishPaperHandler_ = std::move(handler); }
  // A paper was published: once the window has closed and the main window
  // is up again, the paper's Writer window comes to the front.
  void notePaperPublished() { paperPublished_ = true; }

  // ---- Opening, layout, closing -------------------------------------------
  void openWorkbenchWindow();   // created handler of the manual instance
  void moveFullScreen();        // the screen's available area, frame included
  void runOpeningSteps();       // catalogue, columns, paper tree, type filter, combos
  void initFilterCombos();      // hides the main window, fills the attribute combos
  void layoutWorkbench();       // places the controls for the window's size

  // ---- Views as other handlers use them -----------------------------------
  QuestionListModel& questionModel() { return *questionModel_; }
  bank::TreeWidgetBinding& paperTreeBinding() { return *paperTreeBinding_; }
  bank::TreeWidgetBinding& catalogueTreeBinding() { return *catalogueTreeBinding_; }
  // Adds a paper (parent 0, kPaperImage) or a paper question (kQuestionImage).
  int addPaperTreeItem(int parent, const QString& text, int image);
  QTabWidget* browseTabs() const { return browseTabs_; }
  QTableView* questionList() const { return questionList_; }
  // The list's current row, -1 when none.
  int currentRow() const;
  // The text of a cell of the current row; empty when there is none.
  QString currentRowText(int column) const;
  void selectRow(int row);
  void setCountLabel(int count);

  office::WordApp& wordApp1() { return *wordApp1_; }
  office::WordDocs& wordDocs1() { return *wordDocs1_; }
  office::WordApp& wordApp2() { return *wordApp2_; }
  office::WordDocs& wordDocs2() { return *wordDocs2_; }
  office::PreviewFrame& previewFrame() { return *previewFrame_; }

  void done(int result) override;

 public slots:
  // ---- The question list and its queries ----------------------------------
  void listByCatalogueItem();
  void loadKnowledgePointList();
  void listByKnowledgePoints();
  void searchBySource();
  void searchByKeyword();
  void filterByType();
  void clearSourceBox();
  void refreshQuestionList();

  // ---- Attribute combos, preview, paging, question edits ------------------
  void fillChapters();
  void fillSections();
  void fillKnowledgePoints();
  void previewSelectedQuestion();
  void selectFirstRow();
  void selectPreviousRow();
  void selectNextRow();
  void selectLastRow();
  void saveQuestionInfo();
  void deleteQuestionFromBank();
  void resetDrawCounts();

  // ---- Papers and checked questions (WorkbenchPapers.cpp) -----------------
  void newPaper();
  void choosePaper();
  void addQuestionToPaper();
  void addAllQuestionsToPaper();
  void uncheckAllQuestions();
  void questionCheckChanged(int row, bool state);
  void listPaperTreeItem(int value);
  void showPaperTreeMenu(const QPoint& at);
  void deletePaperTreeItem();
  void showQuestionListMenu(const QPoint& at);

  // ---- Publishing (WorkbenchPublish.cpp) ----------------------------------
  void publishPaperMenu();  // 发布试卷: publishPaper, or the supplied handler
  void publishPaper();
  void publishCheckedQuestions();
 public:
  // publishPaper with a paper header and source lines (the wizard's paper).
  // True when the paper was published and the window closed.
  bool publishPaperWith(const PublishExtras& extras);
 public slots:

  // ---- Editing a question in Writer (WorkbenchEditing.cpp) ----------------
  void editQuestionDocument();
  void updatePreviewAfterEdit(const QString& documentUrl, bool savedAs);
 public:
  // Before the program ends the Writer editing a question (修改试题 again,
  // publishing): what the teacher typed there is asked about. False: the
  // teacher cancelled, and that Writer stays.
  bool mayEndEditorWord();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void fitToAvailableArea();
  // typeFilterCombo and resetCountsButton right of countLabel as wide as it is.
  void placeCountRow();
  void layoutFilterGroup();
  void buildMenus();
  void buildFilterGroup();
  void connectHandlers();
  void closeWorkbench();
  void showRows(const std::vector<QuestionRow>& rows);
  void runKeywordSearch(const QString& keyword);
  // Moves the list's current row (paging) without the preview it would run.
  void moveToRow(int row);
  void fillChildCombo(QComboBox* picked, std::initializer_list<QComboBox*> below);
  bool publishPlanned(const PublishPlan& plan, const PublishExtras& extras);
  void handOverPaperWord();
  void bringPaperToFront();

  WorkbenchKind kind_;
  QPointer<QWidget> mainWindow_;
  Handler publishPaperHandler_;
  bool closed_ = false;
  bool paperPublished_ = false;
  bool fillScreen_ = false;  // opened to fill the screen: refitted once the frame is known
  bool pagingMove_ = false;  // a paging button moves the row: it previews once itself
  QWidget* client_ = nullptr;  // everything under the menu bar

  QMenuBar* menuBar_ = nullptr;
  QMenu* paperMenu_ = nullptr;        // 试卷
  QMenu* paperFolderMenu_ = nullptr;  // 试卷夹
  QMenu* treePopupMenu_ = nullptr;    // 修改 (hidden from the bar)
  QTabWidget* browseTabs_ = nullptr;
  QTreeWidget* catalogueTree_ = nullptr;
  QTreeWidget* knowledgePointList_ = nullptr;
  QTreeWidget* paperTree_ = nullptr;
  QTableView* questionList_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QComboBox* typeFilterCombo_ = nullptr;
  QPushButton* resetCountsButton_ = nullptr;
  QLabel* positionLabel_ = nullptr;
  QGroupBox* pagingGroup_ = nullptr;
  QPushButton* firstButton_ = nullptr;
  QPushButton* previousButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QPushButton* lastButton_ = nullptr;
  QGroupBox* filterGroup_ = nullptr;
  QComboBox* courseCombo_ = nullptr;
  QComboBox* chapterCombo_ = nullptr;
  QComboBox* sectionCombo_ = nullptr;
  QComboBox* knowledgePointCombo_ = nullptr;
  QLineEdit* sourceEdit_ = nullptr;
  QComboBox* typeCombo_ = nullptr;
  QComboBox* levelCombo_ = nullptr;
  QComboBox* difficultyCombo_ = nullptr;
  QPushButton* saveInfoButton_ = nullptr;
  QPushButton* editQuestionButton_ = nullptr;
  QWidget* pictureBox_ = nullptr;  // 图片框1
  QPushButton* sourceSearchButton_ = nullptr;
  QPushButton* keywordSearchButton_ = nullptr;

  QuestionListModel* questionModel_ = nullptr;
  std::unique_ptr<bank::TreeWidgetBinding> catalogueTreeBinding_;
  std::unique_ptr<bank::TreeWidgetBinding> paperTreeBinding_;
  office::PreviewFrame* previewFrame_ = nullptr;  // 控制1
  office::WordApp* wordApp1_ = nullptr;
  office::WordDocs* wordDocs1_ = nullptr;
  office::WordApp* wordApp2_ = nullptr;
  office::WordDocs* wordDocs2_ = nullptr;
  // The question opened by 修改试题 (its 题目 and file), empty when none.
  QString editedDocument_;
  QString editedPath_;
};

// The icons of the paper tree: 1 a paper, 2 a question.
QIcon paperTreeIcon(int imageIndex);

}  // namespace quorlin::workbench
