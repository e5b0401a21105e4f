#include "platform/office/WordApp.h"

namespace quorlin::office {

// Placeholder until the LibreOffice connection lands: nothing starts.
class OfficeConnection {};

WordApp::WordApp(QObject* parent) : QObject(parent) {}
WordApp::~WordApp() = default;
OfficeConnection* WordApp::connection() const { return connection_.get(); }
void WordApp::raiseDocumentEvent(const QString& documentUrl, bool savedAs) {
  emit wordDocumentEvent(documentUrl, savedAs);
}

bool wordStart(WordApp&) { return false; }
void wordVisible(WordApp& app, int visible) { app.visible_ = visible != 0; }
int wordVisible(const WordApp& app) { return app.visible_ ? 1 : 0; }
int wordStarted(const WordApp& app) { return app.connection_ ? 1 : 0; }
void wordQuitApplication(WordApp& app) { app.connection_.reset(); }
void wordReleaseApp(WordApp& app) { app.connection_.reset(); }
bool officeHeadless() {
  return qEnvironmentVariable("QUORLIN_OFFICE_HEADLESS") == QLatin1String("1") ||
         (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

}  // namespace quorlin::office
