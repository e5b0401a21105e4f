/*
 * Builds, without showing them, the Qt message, input and file dialogs that Boxes.cpp runs. The
 * program's icon and button choices map onto Qt's standard ones. Untitled message and input boxes
 * take the default caption and are widened to their title's full width. File dialogs use Qt's
 * non-native dialog, with a proxy model that rewrites the size, kind and date columns in the
 * program's locale. They start in the current bank's folder when that folder still exists.
 */
#include "platform/ui/BoxWindows.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

#include "platform/RunState.h"
#include "platform/ui/TitleWidth.h"

namespace quorlin::ui {
namespace {

// Boxes.cpp applies the same rule when it records a box, so a recorded title matches the one a
// real box would show.
QString caption(const QString& title) { return title.isEmpty() ? kDefaultBoxCaption : title; }

// A message box sizes itself when it is shown, from its layout's least
// width: a row as wide as the title keeps it from coming out narrower.
void keepTitleWhole(QMessageBox& box) {
  // The spacer goes into the box's own grid layout. A layout of any other kind is left alone, and
  // the box keeps its natural width.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const QMargins margins = grid->contentsMargins();
  // The grid's side margins already add to the row's width, so they are subtracted; the result is
  // floored at 0 for tiny titles. For example, a title needing 300 with margins of 11 and 11 gives
  // a 278-wide spacer.
  const int width = std::max(0, widthForTitle(box.windowTitle()) - margins.left() - margins.right());
  // A fixed spacer of zero height, on a new bottom row spanning every column (at least one),
  // raises the layout's least width without adding visible height.
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                std::max(1, grid->columnCount()));
}

// The file model writes dates and sizes in the system's locale, and names a
// folder's kind in English; the dialog shows them in the program's.
class ProgramLocaleColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // Only the display text of valid indexes over a QFileSystemModel is rewritten. Other roles and
  // other cells pass through unchanged.
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    // Files only: a folder's size cell falls through to the source model's own text.
    if (index.column() == kSizeColumn && !files->isDir(source))
      return QLocale().formattedDataSize(files->size(source));
    if (index.column() == kKindColumn && files->isDir(source)) return QStringLiteral("文件夹");
    // An invalid modification time shows as an empty cell rather than a formatted invalid date.
    if (index.column() == kDateColumn) {
      const QDateTime modified = files->lastModified(source);
      return modified.isValid() ? QLocale().toString(modified, QLocale::ShortFormat) : QString();
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  // These are QFileSystemModel's columns: 0 name, 1 size, 2 type, 3 date modified.
  static constexpr int kSizeColumn = 1;
  static constexpr int kKindColumn = 2;
  static constexpr int kDateColumn = 3;
};

// An unset bank folder, or one that no longer exists, gives the empty text, which leaves the
// dialog's starting folder to Qt.
QString currentBankFolder() {
  const QString bank = runState().currentBankDir;
  return !bank.isEmpty() && QDir(bank).exists() ? bank : QString();
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, const QString& title, BoxIcon icon,
                                            BoxButtons buttons, QWidget* parent) {
  QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
  switch (icon) {
    case BoxIcon::None: break;
    case BoxIcon::Stop: qtIcon = QMessageBox::Critical; break;
    case BoxIcon::Exclamation: qtIcon = QMessageBox::Warning; break;
    case BoxIcon::Information: qtIcon = QMessageBox::Information; break;
    case BoxIcon::Question: qtIcon = QMessageBox::Question; break;
  }
  // With Ok alone or OkCancel, Ok stays the default button, so Enter confirms.
  QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
  QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
  if (buttons == BoxButtons::YesNo) {
    qtButtons = QMessageBox::Yes | QMessageBox::No;
    defaultButton = QMessageBox::Yes;
  } else if (buttons == BoxButtons::OkCancel) {
    qtButtons = QMessageBox::Ok | QMessageBox::Cancel;
  } else if (buttons == BoxButtons::SaveDiscardCancel) {
    // Save, don't save and cancel reuse Yes, No and Cancel, so exec() returns a standard button
    // that messageBox maps; their texts are replaced below.
    qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    defaultButton = QMessageBox::Yes;
  }
  auto box = std::make_unique<QMessageBox>(qtIcon, caption(title), text, qtButtons, parent);
  box->setDefaultButton(defaultButton);
  if (buttons == BoxButtons::SaveDiscardCancel) {
    box->button(QMessageBox::Yes)->setText(QStringLiteral("保存"));
    box->button(QMessageBox::No)->setText(QStringLiteral("不保存"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    // Esc presses Cancel, which answers Cancel.
    box->setEscapeButton(QMessageBox::Cancel);
  }
  keepTitleWhole(*box);
  return box;
}

std::unique_ptr<QInputDialog> makeInputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                           QWidget* parent) {
  auto dialog = std::make_unique<QInputDialog>(parent);
  dialog->setWindowTitle(caption(title));
  dialog->setLabelText(prompt);
  dialog->setInputMode(QInputDialog::TextInput);
  dialog->setTextValue(defaultText);
  // The input dialog gets the title's width as its minimum directly, so the caption is not cut.
  dialog->setMinimumWidth(widthForTitle(dialog->windowTitle()));
  return dialog;
}

std::unique_ptr<QFileDialog> makeFileDialog(FileDialogKind kind, const QString& filter, const QString& title,
                                            QWidget* parent) {
  // The title is passed as given, without the default-caption rule the other boxes use.
  auto dialog = std::make_unique<QFileDialog>(parent, title, currentBankFolder(), filter);
  // Qt applies a proxy model only to its own dialog, so the non-native dialog is needed for the
  // locale columns set below.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  switch (kind) {
    case FileDialogKind::Open:
      dialog->setFileMode(QFileDialog::ExistingFile);
      dialog->setAcceptMode(QFileDialog::AcceptOpen);
      break;
    case FileDialogKind::Save:
      dialog->setFileMode(QFileDialog::AnyFile);
      dialog->setAcceptMode(QFileDialog::AcceptSave);
      // The caller adds the extension itself, as the Windows dialog left it.
      dialog->setOption(QFileDialog::DontConfirmOverwrite);
      break;
    case FileDialogKind::Folder:
      // Together with ShowDirsOnly, only folders can be chosen, and selectedFiles gives the
      // folder's path.
      dialog->setFileMode(QFileDialog::Directory);
      dialog->setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  // Parented to the dialog, the proxy is deleted with it.
  dialog->setProxyModel(new ProgramLocaleColumns(dialog.get()));
  return dialog;
}

}  // namespace quorlin::ui
