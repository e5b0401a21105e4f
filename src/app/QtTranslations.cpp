/*
 * Loads Qt's Chinese base translations from Qt's own translations folder and sets the process-wide
 * default locale to Chinese (China).
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorlin::app {

bool installQtTranslations() {
  auto* app = QCoreApplication::instance();
  if (!app) return false;
  // Parented to the application so it lives as long as the application does; it is deleted at once
  // when the file cannot be loaded.
  auto* translator = new QTranslator(app);  // lives as long as the application
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void useChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

}  // namespace quorlin::app
