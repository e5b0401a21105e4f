/*
 * Runs the Writer component's lifecycle through free friend functions over one shared office
 * connection. wordStart creates the connection and routes save notifications back to the
 * component's thread. wordVisible and wordHandToTeacher act on the live connection, and
 * wordQuitApplication or wordReleaseApp end it or drop it. failed_ and visible_ outlive any one
 * connection, so a visibility chosen before a start is applied when the instance comes up.
 */
#include "platform/office/WordApp.h"

#include <QMetaObject>
#include <QPointer>

#include "platform/office/OfficeConnection.h"
#include "platform/ui/Boxes.h"

namespace quorlin::office {

WordApp::WordApp(QObject* parent) : QObject(parent) {}

WordApp::~WordApp() { wordReleaseApp(*this); }

OfficeConnection* WordApp::connection() const { return connection_.get(); }

void WordApp::raiseDocumentEvent(const QString& documentUrl, bool savedAs) {
  emit wordDocumentEvent(documentUrl, savedAs);
}

bool officeHeadless() {
  if (qEnvironmentVariable("QUORLIN_OFFICE_HEADLESS") == QLatin1String("1")) return true;
  // Both variables empty means no X or Wayland display can be reached.
  return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool wordStart(WordApp& app) {
  if (app.failed_) return false;
  if (app.connection_ && app.connection_->alive()) return true;
  app.connection_.reset();  // a dead instance is let go before a new one starts
  QString error;
  app.connection_ = OfficeConnection::start(officeHeadless(), &error);
  if (!app.connection_) {
    // failed_ makes every later wordStart return at its first line, so the message box appears
    // once per component.
    app.failed_ = true;
    ui::messageBox(QStringLiteral("无法启动 LibreOffice Writer，Word 文档功能不可用。\n%1").arg(error),
                   QStringLiteral("错误！"), ui::BoxIcon::Exclamation);
    return false;
  }
  // The save notification arrives on a bridge thread; the component hears it
  // on its own thread. QPointer guards against a component gone meanwhile.
  QPointer<WordApp> target(&app);
  app.connection_->setSaveListener([target](const QString& url, bool savedAs) {
    if (!target) return;
    QMetaObject::invokeMethod(
        target.data(),
        [target, url, savedAs] {
          if (target) target->raiseDocumentEvent(url, savedAs);
        },
        Qt::QueuedConnection);
  });
  // visible_ may have been set while nothing ran; it is applied to the new instance here.
  if (app.visible_) app.connection_->setVisible(true);
  return true;
}

void wordVisible(WordApp& app, int visible) {
  // The wish is kept even without a live instance, for the next wordStart.
  app.visible_ = visible != 0;
  if (app.connection_ && app.connection_->alive()) app.connection_->setVisible(app.visible_);
}

int wordVisible(const WordApp& app) { return app.visible_ ? 1 : 0; }

int wordStarted(const WordApp& app) {
  return app.connection_ && app.connection_->alive() ? 1 : 0;
}

void wordQuitApplication(WordApp& app) {
  if (app.connection_) app.connection_->shutdown();
}

void wordHandToTeacher(WordApp& app) {
  // A headless or dead instance is left as it is.
  if (app.connection_ && !app.connection_->headless() && app.connection_->alive()) app.connection_->handToTeacher();
}

void wordReleaseApp(WordApp& app) {
  if (!app.connection_) return;
  // The connection is told to let go before this reference is dropped; other shared owners, such
  // as a WordDocs bound to it, keep the object itself.
  app.connection_->letGo();
  app.connection_.reset();
}

}  // namespace quorlin::office
