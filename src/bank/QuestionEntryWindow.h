#pragma once
// "Quorlin-->>试题录入窗口": the small window beside Writer in which a teacher
// cuts questions one at a time out of a document, sets their attributes and
// files them. It hides the main window while it lives.
#include <QDialog>
#include <QPointer>

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorlin::office {
class WordApp;
class WordDocs;
}  // namespace quorlin::office

namespace quorlin::bank {

class QuestionEntryWindow : public QDialog {
  Q_OBJECT
 public:
  // mainWindow is hidden while this window lives; it may be null.
  explicit QuestionEntryWindow(QWidget* mainWindow, QWidget* parent = nullptr);
  ~QuestionEntryWindow() override;

  office::WordApp& wordApp() { return *wordApp1_; }

  // Test seam: whether the window's Writer counts as shown to the teacher
  // (a headless one in tests can be taken as shown); nullopt for the truth.
  static void setWriterShownForTests(std::optional<bool> shown);
  office::WordDocs& wordDocs() { return *wordDocs1_; }

 public slots:
  void fillChapters();
  void fillSections();
  void fillKnowledgePoints();
  void pickKnowledgePoint();
  void addKnowledgePoint();
  void showPointList();
  void hidePointList();
  void clearSourceBox();
  void restoreSourcePlaceholder();
  void openQuestionDocument();
  void newQuestionDocument();
  void selectCurrentQuestion();
  void selectNextQuestion();
  void saveQuestion();

 public:
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void initQuestionEntry();
  void closeQuestionEntry();
  void fillChildCombo(QComboBox* picked, std::initializer_list<QComboBox*> below);
  void shutEntryWord();
  bool startEntryWord(bool newDocument);
  void attachTemplate();
  bool entryWordRunning();
  bool writerShown() const;
  bool mayEndEntryWriter();

  QPointer<QWidget> mainWindow_;
  bool closed_ = false;

  QGroupBox* group1_ = nullptr;
  QGroupBox* group2_ = nullptr;
  QComboBox* subjectCombo_ = nullptr;
  QComboBox* courseCombo_ = nullptr;
  QComboBox* chapterCombo_ = nullptr;
  QComboBox* sectionCombo_ = nullptr;
  QComboBox* knowledgePointCombo_ = nullptr;
  QListWidget* knowledgePointList_ = nullptr;
  QComboBox* typeCombo_ = nullptr;
  QComboBox* levelCombo_ = nullptr;
  QComboBox* difficultyCombo_ = nullptr;
  QLineEdit* sourceEdit_ = nullptr;
  QComboBox* allKnowledgePointCombo_ = nullptr;
  office::WordApp* wordApp1_ = nullptr;
  office::WordDocs* wordDocs1_ = nullptr;
};

}  // namespace quorlin::bank
