/*
 * Starts a LibreOffice process, connects to it over a named pipe with a URP bridge, and keeps its
 * remote component context and desktop. It registers two listeners: one flags a lost bridge, and
 * one forwards save events to a callback. The listeners hold only shared flags and shared mutex
 * and target objects, never the connection itself. Remote calls are bracketed by a CallWatch,
 * which arms one shared watchdog thread that kills the office's process group once a deadline
 * passes. shutdown and letGo decide whether the office is ended or left running for the teacher.
 */
#include "platform/office/OfficeConnection.h"

#include "platform/office/OfficePipe.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XDocumentEventBroadcaster.hpp>
#include <com/sun/star/document/XDocumentEventListener.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XFrames.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/theGlobalEventBroadcaster.hpp>
#include <com/sun/star/lang/XEventListener.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <cppuhelper/implbase1.hxx>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <thread>

namespace quorlin::office {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

// QString and OUString both hold UTF-16 code units, so the buffer is reinterpreted without
// conversion and the length counts code units.
QString toQString(const OUString& s) {
  return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}
OUString toOUString(const QString& s) {
  return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}
OUString toFileUrl(const QString& path) {
  return toOUString(QString::fromUtf8(QUrl::fromLocalFile(QDir(path).absolutePath()).toEncoded()));
}
// For a URL that is not a local file, QUrl::toLocalFile yields an empty string.
QString fromFileUrl(const OUString& url) { return QUrl(toQString(url)).toLocalFile(); }

namespace {

// A call that gets no answer for this long is given up (the office is killed).
std::atomic<int> g_callTimeoutMs{15000};

// Marks the connection dead when the bridge goes (the office ended or died).
class BridgeListener : public cppu::WeakImplHelper1<css::lang::XEventListener> {
 public:
  // The flag is shared with the connection's bridgeGone_, so it stays valid for as long as the
  // bridge holds this listener, even after the connection is destroyed.
  explicit BridgeListener(std::shared_ptr<std::atomic<bool>> gone) : gone_(std::move(gone)) {}
  void SAL_CALL disposing(const css::lang::EventObject&) override { gone_->store(true); }

 private:
  std::shared_ptr<std::atomic<bool>> gone_;
};

class SaveListener : public cppu::WeakImplHelper1<css::document::XDocumentEventListener> {
 public:
  explicit SaveListener(std::shared_ptr<std::mutex> m,
                        std::shared_ptr<std::function<void(const QString&, bool)>> target)
      : mutex_(std::move(m)), target_(std::move(target)) {}
  void SAL_CALL documentEventOccured(const css::document::DocumentEvent& event) override {
    // Only the two save-completed events reach the callback. savedAs tells a "save as" apart from
    // a plain save.
    const bool saved = event.EventName == "OnSaveDone";
    const bool savedAs = event.EventName == "OnSaveAsDone";
    if (!saved && !savedAs) return;
    QString url;
    try {
      Reference<css::frame::XModel> model(event.Source, UNO_QUERY);
      // If the source is not a model, or getURL throws, the callback still runs, with an empty
      // url.
      if (model.is()) url = toQString(model->getURL());
    } catch (...) {
    }
    // The lock is shared with setSaveListener, so clearing the target waits until a running
    // callback returns, and no callback starts after that.
    std::lock_guard<std::mutex> lock(*mutex_);
    if (*target_) (*target_)(url, savedAs);
  }
  void SAL_CALL disposing(const css::lang::EventObject&) override {}

 private:
  std::shared_ptr<std::mutex> mutex_;
  std::shared_ptr<std::function<void(const QString&, bool)>> target_;
};

// One thread that kills offices whose calls outlive their deadline.
class Watchdog {
 public:
  static Watchdog& instance() {
    // The instance is never destroyed, so the detached thread never touches a destroyed mutex or
    // map while the program exits.
    static Watchdog* w = new Watchdog;  // lives to the end; its thread is detached
    return *w;
  }
  // Ids count up from 1 and are never reused. The notify lets run recompute the earliest deadline
  // in case the new one is sooner.
  long arm(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    std::lock_guard<std::mutex> lock(m_);
    const long id = ++next_;
    watches_[id] = {pid, deadline};
    cv_.notify_all();
    return id;
  }
  // Erasing an id that has already fired is a no-op.
  void disarm(long id) {
    std::lock_guard<std::mutex> lock(m_);
    watches_.erase(id);
  }

 private:
  struct Watch {
    pid_t pid;
    std::chrono::steady_clock::time_point deadline;
  };
  Watchdog() { std::thread([this] { run(); }).detach(); }
  // Under the lock, the loop scans every watch for the earliest deadline. Once that deadline has
  // passed, it kills the process and removes the watch. Otherwise it sleeps until that deadline or
  // until arm notifies, then scans again.
  void run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      if (watches_.empty()) {
        cv_.wait(lock);
        continue;
      }
      auto first = watches_.begin();
      for (auto it = watches_.begin(); it != watches_.end(); ++it)
        if (it->second.deadline < first->second.deadline) first = it;
      if (std::chrono::steady_clock::now() >= first->second.deadline) {
        // The blocked call ends with an exception once the pipe closes.
        if (first->second.pid > 0) ::kill(-first->second.pid, SIGKILL);
        watches_.erase(first);
        continue;
      }
      // wait_until releases the lock, so arm and disarm can run meanwhile. If the awaited watch is
      // disarmed, the thread wakes at its old deadline and simply rescans.
      cv_.wait_until(lock, first->second.deadline);
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::map<long, Watch> watches_;
  long next_ = 0;
};

}  // namespace

int callTimeoutMs() { return g_callTimeoutMs; }
void setCallTimeoutMs(int ms) { g_callTimeoutMs = ms; }
int startTimeoutMs() { return 30000; }
int loadTimeoutMs(qint64 bytes) {
  // Reading a large file is work, not a hang: three seconds more per MB, to two minutes in all.
  constexpr qint64 kPerMb = 3000;
  constexpr qint64 kMost = 120000;
  // Integer division counts whole megabytes only, and a negative size counts as 0. With the 15000
  // ms default, 10 MB gives 15000 + 30000 = 45000, while 50 MB gives 165000, which is capped to
  // 120000.
  const qint64 extra = std::max<qint64>(0, bytes) / (1024 * 1024) * kPerMb;
  return static_cast<int>(std::min<qint64>(kMost, std::max<qint64>(callTimeoutMs(), callTimeoutMs() + extra)));
}

CallWatch::CallWatch(OfficeConnection& connection, int timeoutMs) {
  // A timeout of 0 or less means the current call timeout. The deadline is fixed when the watch is
  // built.
  const int ms = timeoutMs > 0 ? timeoutMs : callTimeoutMs();
  id_ = Watchdog::instance().arm(connection.pid(),
                                 std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}
CallWatch::~CallWatch() { Watchdog::instance().disarm(id_); }

std::shared_ptr<OfficeConnection> OfficeConnection::start(bool headless, QString* error) {
  auto c = launch(headless, error);
  // When connect fails, it has already killed the process, so only null is returned.
  if (!c || !c->connect(error)) return nullptr;
  return c;
}

std::shared_ptr<OfficeConnection> OfficeConnection::launch(bool headless, QString* error) {
  // The local UNO runtime is checked first, so no office process is spawned when it cannot be
  // loaded.
  if (!unoLocalContext().is()) {
    if (error) *error = QStringLiteral("无法载入 LibreOffice 的 UNO 运行库。");
    return nullptr;
  }
  std::shared_ptr<OfficeConnection> c(new OfficeConnection);
  c->process_ = OfficeProcess::spawn(headless, error);
  if (!c->process_) return nullptr;
  return c;
}

bool OfficeConnection::connect(QString* error) {
  // A second connect on a connected object only reports whether the office is still alive.
  if (connected()) return alive();
  if (shutDown_ || !process_) return false;
  auto local = unoLocalContext();
  OfficeConnection* c = this;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMs());
  Reference<css::connection::XConnection> pipe;
  try {
    auto connector = css::connection::Connector::create(local);
    const OUString where = "pipe,name=" + toOUString(c->process_->pipeName());
    // The pipe is polled every 15 ms until it opens, the process exits, or the 30 s start timeout
    // passes.
    while (!pipe.is()) {
      try {
        pipe = connector->connect(where);
      } catch (const css::connection::NoConnectException&) {
        // Other exceptions from connect escape to the outer catch.
        if (!c->process_->running()) break;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
      }
    }
    if (!pipe.is()) {
      if (error) {
        *error = c->process_->running() ? QStringLiteral("LibreOffice 没有在规定时间内启动。")
                                        : QStringLiteral("LibreOffice 启动后立即退出了。");
      }
      // shutDown_ stays set after any failure, so this object can never connect again.
      shutDown_ = true;
      c->process_->kill();
      return false;
    }
    // Bridge setup and the first remote calls fall under the start timeout rather than the call
    // timeout.
    CallWatch watch(*c, startTimeoutMs());
    auto bridge = css::bridge::BridgeFactory::create(local)->createBridge("", "urp", pipe, nullptr);
    c->bridge_.set(bridge, UNO_QUERY_THROW);
    c->bridge_->addEventListener(new BridgeListener(c->bridgeGone_));
    Reference<css::uno::XComponentContext> remote(bridge->getInstance("StarOffice.ComponentContext"),
                                                  UNO_QUERY_THROW);
    c->context_ = remote;
    c->desktop_ = css::frame::Desktop::create(remote);
    auto broadcaster = css::frame::theGlobalEventBroadcaster::get(remote);
    Reference<css::document::XDocumentEventBroadcaster> events(broadcaster, UNO_QUERY_THROW);
    // The listener gets the shared mutex and target, not this, so events arriving late never touch
    // a freed connection.
    Reference<css::document::XDocumentEventListener> listener(new SaveListener(c->listenerMutex_, c->listenerTarget_));
    events->addDocumentEventListener(listener);
    c->eventListener_ = listener;
  } catch (const css::uno::Exception& e) {
    if (error) *error = QStringLiteral("无法连接 LibreOffice：%1").arg(toQString(e.Message));
    shutDown_ = true;
    // Clearing desktop_ keeps connected() false after a failed attempt.
    c->desktop_.clear();
    c->process_->kill();
    return false;
  } catch (...) {
    if (error) *error = QStringLiteral("无法连接 LibreOffice。");
    shutDown_ = true;
    c->desktop_.clear();
    c->process_->kill();
    return false;
  }
  return true;
}

OfficeConnection::~OfficeConnection() { letGo(); }

bool OfficeConnection::alive() {
  // Cheap local flags are checked before the process, and the remote window count comes last.
  // closedByTeacher_ is sticky once set.
  if (shutDown_ || closedByTeacher_ || *bridgeGone_ || !desktop_.is()) return false;
  if (!process_ || !process_->running()) return false;
  // A failed count returns -1, not 0, so a query that cannot be answered does not mark the office
  // closed by the teacher.
  if (shown_ && !headless() && visibleWindows() == 0) {
    closedByTeacher_ = true;
    return false;
  }
  return true;
}

// A frame counts when its container window is visible. Any exception, including a watchdog kill,
// yields -1.
int OfficeConnection::visibleWindows() {
  try {
    CallWatch watch(*this);
    Reference<css::container::XIndexAccess> frames(desktop_->getFrames(), UNO_QUERY_THROW);
    int shown = 0;
    for (sal_Int32 i = 0; i < frames->getCount(); ++i) {
      Reference<css::frame::XFrame> frame(frames->getByIndex(i), UNO_QUERY);
      Reference<css::awt::XWindow2> window(frame.is() ? frame->getContainerWindow() : nullptr, UNO_QUERY);
      if (window.is() && window->isVisible()) ++shown;
    }
    return shown;
  } catch (...) {
    return -1;
  }
}

void OfficeConnection::noteWindowShown() {
  if (!headless() && visible_) markShown();
}

void OfficeConnection::markShown() {
  shown_ = true;
  if (process_) process_->markShown();
}

void OfficeConnection::noteClosedByUs() {
  // After our own close leaves no visible window, shown_ is reset, so alive does not take the
  // empty office for one closed by the teacher.
  if (shown_ && !headless() && visibleWindows() == 0) shown_ = false;
}

void OfficeConnection::noteDocumentOpened(const QString& path) {
  if (process_) process_->noteDocumentFolder(QFileInfo(path).absolutePath());
}

void OfficeConnection::setSaveListener(std::function<void(const QString&, bool)> listener) {
  std::lock_guard<std::mutex> lock(*listenerMutex_);
  *listenerTarget_ = std::move(listener);
}

void OfficeConnection::setVisible(bool visible) {
  // visible_ is stored even when headless or dead, and noteWindowShown reads it later.
  visible_ = visible;
  if (headless() || !alive()) return;
  // Clearing shown_ first means a window count of 0 after hiding is never taken as the teacher's
  // close.
  if (!visible) shown_ = false;  // hidden by us: no window is not the teacher's doing
  try {
    CallWatch watch(*this);
    Reference<css::container::XIndexAccess> frames(desktop_->getFrames(), UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < frames->getCount(); ++i) {
      Reference<css::frame::XFrame> frame(frames->getByIndex(i), UNO_QUERY);
      if (frame.is() && frame->getContainerWindow().is()) {
        frame->getContainerWindow()->setVisible(visible);
        if (visible) markShown();
      }
    }
  } catch (...) {
  }
}

void OfficeConnection::shutdown() {
  if (shutDown_) return;
  // shutDown_ is set before any remote call, so a second call, or letGo from the destructor,
  // returns at once.
  shutDown_ = true;
  // Clearing the target first means no save callback runs during or after the shutdown.
  setSaveListener(nullptr);
  // A process launched ahead and never connected has no desktop to ask.
  if (process_ && process_->running() && !*bridgeGone_ && desktop_.is()) {
    try {
      CallWatch watch(*this, 10000);
      // A modified document would hold terminate() on a "save changes?"
      // question: close every document first, dropping its changes. Whoever
      // ends a Writer the teacher sees has asked about them before; none is
      // marked saved here, so a close refused leaves it as it was.
      Reference<css::container::XEnumerationAccess> comps(desktop_->getComponents(), UNO_QUERY_THROW);
      Reference<css::container::XEnumeration> en = comps->createEnumeration();
      // Documents are collected first and closed only after the enumeration is exhausted.
      std::vector<Reference<css::util::XCloseable>> docs;
      while (en->hasMoreElements()) {
        Reference<css::util::XCloseable> doc(en->nextElement(), UNO_QUERY);
        if (doc.is()) docs.push_back(doc);
      }
      for (auto& doc : docs) {
        try {
          doc->close(true);
        } catch (...) {
        }
      }
      desktop_->terminate();
    } catch (...) {
    }
    // Whatever terminate did, the process gets up to 5 s to exit before the unconditional kill
    // below.
    process_->waitExit(5000);
  }
  if (process_) process_->kill();
  dropBridge();
}

// The listener, desktop and context are released before the bridge is disposed. A failing dispose
// is ignored.
void OfficeConnection::dropBridge() {
  eventListener_.clear();
  desktop_.clear();
  context_.clear();
  if (bridge_.is()) {
    try {
      bridge_->dispose();
    } catch (...) {
    }
    bridge_.clear();
  }
}

void OfficeConnection::handToTeacher() {
  // Only a live office is handed over.
  if (process_ && alive()) process_->handToTeacher();
}

bool OfficeConnection::handedToTeacher() const { return process_ && process_->handedToTeacher(); }

void OfficeConnection::letGo() {
  // Only an office that still shows the teacher something is left running.
  if (!handedToTeacher() || !alive()) {
    shutdown();
    return;
  }
  if (shutDown_) return;
  shutDown_ = true;
  setSaveListener(nullptr);
  // The bridge is dropped but the process keeps running. shutDown_ makes later calls do nothing.
  dropBridge();
  process_->letGo();
}

void OfficeConnection::abandon() {
  // The group is killed without touching the bridge or shutDown_. alive then turns false because
  // the process stops running.
  if (process_ && process_->pid() > 0) ::kill(-process_->pid(), SIGKILL);
}

}  // namespace quorlin::office
