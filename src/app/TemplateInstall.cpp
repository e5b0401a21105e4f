/*
 * Finds a home folder, either the test override or the process user's home, and copies the
 * template from the program folder into that home's LibreOffice template folder. It gives up at
 * the first missing piece and never overwrites an existing copy.
 */
#include "app/TemplateInstall.h"

#include "platform/ProgramFolder.h"
#include "platform/UserName.h"
#include "platform/files/Files.h"

namespace quorlin::app {
namespace {

QString& homeOverride() {
  static QString home;
  return home;
}

}  // namespace

QString officeTemplateFolder(const QString& home) {
  return home + QStringLiteral("/.config/libreoffice/4/user/template");
}

bool installTemplateCopy() {
  QString home = homeOverride();
  if (home.isEmpty()) {
    // Without a user name the real home is not looked up at all; a test override skips this check
    // entirely.
    if (processUserName().isEmpty()) return false;
    home = processUserHome();
  }
  if (home.isEmpty()) return false;
  const QString folder = officeTemplateFolder(home);
  if (!files::isFolder(folder)) return false;
  const QString target = folder + QLatin1Char('/') + kTemplateName;
  if (files::exists(target)) return false;
  const QString source = programFile(kTemplateName);
  if (!files::isFile(source)) return false;
  if (files::copyFile(source, target)) return true;
  // A half-written copy would stand in the way of every later install.
  files::deleteFile(target);
  return false;
}

void setTemplateHomeForTests(const QString& home) { homeOverride() = home; }

}  // namespace quorlin::app
