#pragma once
// The windows behind the boxes of Boxes.h, built but not shown, so that a
// test can look at what a teacher would see.
#include <QString>

#include <memory>

#include "platform/ui/Boxes.h"

class QFileDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

namespace quorlin::ui {

// A message box at least as wide as its whole title.
std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, const QString& title, BoxIcon icon,
                                            BoxButtons buttons, QWidget* parent);

std::unique_ptr<QInputDialog> makeInputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                           QWidget* parent);

// Qt's own file dialog on every desktop, so that it speaks the program's
// language, dates included, whatever the system's locale. It opens in the
// current bank's folder.
enum class FileDialogKind { Open, Save, Folder };
std::unique_ptr<QFileDialog> makeFileDialog(FileDialogKind kind, const QString& filter, const QString& title,
                                            QWidget* parent);

}  // namespace quorlin::ui
