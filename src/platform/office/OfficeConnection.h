#pragma once
// A connected LibreOffice: the process, the URP bridge and its desktop.
// Internal to the office layer (it carries UNO types). Every remote call runs
// under a CallWatch: when it outlives the call timeout the process is killed,
// which ends the call with an exception instead of a hang.
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/office/OfficeProcess.h"

namespace quorlin::office {

namespace css = ::com::sun::star;

class OfficeConnection : public std::enable_shared_from_this<OfficeConnection> {
 public:
  // Starts and connects an office, waiting at most the start timeout.
  static std::shared_ptr<OfficeConnection> start(bool headless, QString* error);
  // The two halves of start: launch returns at once (null when soffice cannot
  // be run); connect waits for the office to answer.
  static std::shared_ptr<OfficeConnection> launch(bool headless, QString* error);
  bool connect(QString* error);
  bool connected() const { return desktop_.is(); }
  ~OfficeConnection();

  // Running and connected, and not closed by the teacher: a visible office
  // whose windows were shown and then all closed by hand counts as ended
  // (LibreOffice itself stays running without a window in that case).
  bool alive();
  bool headless() const { return process_->headless(); }
  pid_t pid() const { return process_->pid(); }
  const QString& pipeName() const { return process_->pipeName(); }
  const QString& profile() const { return process_->profile(); }

  css::uno::Reference<css::uno::XComponentContext> context() const { return context_; }
  css::uno::Reference<css::frame::XDesktop2> desktop() const { return desktop_; }

  // Asks the office to end, waits, then kills it. Safe to call twice.
  void shutdown();

  // The office shows the teacher a document of theirs: it outlives the
  // program and ends once the teacher has closed its last document.
  void handToTeacher();
  bool handedToTeacher() const;
  // Lets go of an office handed to the teacher, leaving it running; any
  // other office, or one whose windows the teacher has closed, is shut down.
  void letGo();
  // Called from the watchdog: the office stopped answering.
  void abandon();

  bool visible() const { return visible_; }
  void setVisible(bool visible);

  // A document window of ours was shown to the teacher.
  void noteWindowShown();
  // We closed a document ourselves: no window left is then not the teacher's doing.
  void noteClosedByUs();
  // A document is opened for editing: its lock goes with the office should it die.
  void noteDocumentOpened(const QString& path);

  // The application event: called on a bridge thread for each save the
  // teacher makes in this office.
  void setSaveListener(std::function<void(const QString& url, bool savedAs)> listener);

 private:
  OfficeConnection() = default;
  std::unique_ptr<OfficeProcess> process_;
  css::uno::Reference<css::lang::XComponent> bridge_;
  css::uno::Reference<css::uno::XComponentContext> context_;
  css::uno::Reference<css::frame::XDesktop2> desktop_;
  css::uno::Reference<css::uno::XInterface> eventListener_;
  std::shared_ptr<std::atomic<bool>> bridgeGone_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::mutex> listenerMutex_ = std::make_shared<std::mutex>();
  std::shared_ptr<std::function<void(const QString&, bool)>> listenerTarget_ =
      std::make_shared<std::function<void(const QString&, bool)>>();
  // Visible windows left in the office; -1 when it cannot be asked.
  int visibleWindows();
  // Lets go of the bridge and everything reached through it.
  void dropBridge();
  void markShown();

  bool visible_ = false;
  bool shown_ = false;            // the teacher has seen a window of this office
  bool closedByTeacher_ = false;  // ... and closed them all
  bool shutDown_ = false;
};

// Arms the watchdog for the remote calls made during its lifetime.
class CallWatch {
 public:
  explicit CallWatch(OfficeConnection& connection, int timeoutMs = -1);
  ~CallWatch();
  CallWatch(const CallWatch&) = delete;
  CallWatch& operator=(const CallWatch&) = delete;

 private:
  long id_;
};

// The timeout of one remote call (a load, a macro), in milliseconds.
int callTimeoutMs();
void setCallTimeoutMs(int ms);
// How long a start may take until the office answers.
int startTimeoutMs();
// How long loading a document of that many bytes may take (never less than a call).
int loadTimeoutMs(qint64 bytes);

// file:// URL of a local path and back.
::rtl::OUString toFileUrl(const QString& path);
QString fromFileUrl(const ::rtl::OUString& url);
QString toQString(const ::rtl::OUString& s);
::rtl::OUString toOUString(const QString& s);

}  // namespace quorlin::office
