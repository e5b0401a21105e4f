/*
 * Walks the documents of a running Writer and asks about each modified one whether to save it,
 * stopping at the first cancel or failed save. wordMayEnd asks only for a started instance that is
 * visible and not headless.
 */
#include "platform/office/UnsavedChanges.h"

#include <QFileInfo>

#include "platform/office/OfficeConnection.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/ui/Boxes.h"

namespace quorlin::office {

namespace {

bool saveAsTheTeacherSays(WordDocument& document, QWidget* parent) {
  const QString path = document.path();
  const QString name = path.isEmpty() ? QStringLiteral("新文档") : QFileInfo(path).fileName();
  switch (ui::messageBox(QStringLiteral("是否保存对“%1”的更改？").arg(name), QString(), ui::BoxIcon::Question,
                         ui::BoxButtons::SaveDiscardCancel, parent)) {
    // No is the 不保存 button: that document stays unsaved and the loop moves on; any answer other
    // than Yes or No stops the whole walk.
    case ui::BoxAnswer::No: return true;
    case ui::BoxAnswer::Yes: break;
    default: return false;
  }
  // A document with a file is stored in place; a new one needs a name from the dialog, and an
  // empty choice counts as a cancel.
  if (!path.isEmpty()) return document.save();
  const QString chosen = ui::saveFileDialog(QStringLiteral("Word 文档 (*.doc)"), QString(), parent);
  if (chosen.isEmpty()) return false;
  // Adding ".doc" when no suffix was typed makes save pick the Word 97 filter.
  return document.save(QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".doc") : chosen);
}

}  // namespace

bool wordAskToSaveChanges(WordApp& app, QWidget* parent) {
  for (const std::unique_ptr<WordDocument>& document : wordOpenDocuments(app))
    if (document->modified() && !saveAsTheTeacherSays(*document, parent)) return false;
  return true;
}

bool wordMayEnd(WordApp& app, QWidget* parent) {
  if (wordStarted(app) != 1 || app.connection()->headless() || wordVisible(app) != 1) return true;
  return wordAskToSaveChanges(app, parent);
}

}  // namespace quorlin::office
