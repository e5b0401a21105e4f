#pragma once
// The Word application component: one LibreOffice Writer process of our own,
// with its own profile, reached over a named pipe. A window holds one per
// Word instance it uses ("Word程序1", "Word程序2") and drives it through the
// free functions below, which never throw and never wait without a timeout.
#include <QObject>
#include <QString>

#include <memory>

namespace quorlin::office {

class OfficeConnection;

class WordApp : public QObject {
  Q_OBJECT
 public:
  explicit WordApp(QObject* parent = nullptr);
  ~WordApp() override;  // releases the instance (wordReleaseApp)
  WordApp(const WordApp&) = delete;
  WordApp& operator=(const WordApp&) = delete;

  // The live connection, or null when none is started (for WordDocs).
  OfficeConnection* connection() const;

 signals:
  // The application event: the teacher saved a document in this instance.
  // Delivered on the thread that owns the component, by a queued call.
  // documentUrl names the saved document; savedAs is true after "save as".
  void wordDocumentEvent(const QString& documentUrl, bool savedAs);

 private:
  friend bool wordStart(WordApp& app);
  friend void wordVisible(WordApp& app, int visible);
  friend int wordVisible(const WordApp& app);
  friend int wordStarted(const WordApp& app);
  friend void wordQuitApplication(WordApp& app);
  friend void wordReleaseApp(WordApp& app);
  friend void wordHandToTeacher(WordApp& app);
  void raiseDocumentEvent(const QString& documentUrl, bool savedAs);

  std::shared_ptr<OfficeConnection> connection_;
  bool visible_ = false;
  bool failed_ = false;  // LibreOffice could not be started: fail at once from now on
};

// Starts a Writer instance for this component; true when it runs and is
// connected. A component that holds a started instance keeps it (true). When
// LibreOffice cannot be started, one message box says so and this and every
// later start on the component fail at once.
bool wordStart(WordApp& app);

// Shows (1) or hides (0) the instance's windows; headless instances ignore it.
void wordVisible(WordApp& app, int visible);
int wordVisible(const WordApp& app);

// 1 while the component holds a running instance; 0 before wordStart, after
// the shut-down sequence, and once the process died or the teacher closed it.
int wordStarted(const WordApp& app);

// Ends the instance: closes what is open in it (unsaved changes are dropped)
// and stops the process, killing it when it does not end in time.
void wordQuitApplication(WordApp& app);

// The instance shows the teacher a document of theirs (help, a published
// paper): like Word, it keeps running when the program ends, and ends by
// itself once the teacher has closed its last document. Headless instances
// show nothing and are never handed over.
void wordHandToTeacher(WordApp& app);

// Lets go of the instance; a process still running is stopped as by
// wordQuitApplication unless it was handed to the teacher.
void wordReleaseApp(WordApp& app);

// The process-wide switch: headless when QUORLIN_OFFICE_HEADLESS=1 or when
// there is no display.
bool officeHeadless();

}  // namespace quorlin::office
