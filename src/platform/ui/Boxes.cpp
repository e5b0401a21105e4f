/*
 * Runs every box the program shows, either as a real modal Qt dialog built by BoxWindows.cpp or,
 * while a test script is active, by recording a ShownBox and handing back the next queued answer.
 * One function-static Script holds the active flag, the list of boxes shown, and a single queue
 * that mixes button answers and texts in the order the test queued them. boxscript::start must
 * come before answers are queued, because it clears the queue.
 */
#include "platform/ui/Boxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/ui/BoxWindows.h"

#include <deque>
#include <variant>

namespace quorlin::ui {

const QString kDefaultBoxCaption = QStringLiteral("Quorlin题库管理系统");

namespace {

struct Script {
  bool active = false;
  std::deque<std::variant<BoxAnswer, QString>> answers;
  std::vector<ShownBox> shown;
};

Script& script() {
  static Script s;
  return s;
}

QString caption(const QString& title) { return title.isEmpty() ? kDefaultBoxCaption : title; }

// Without a parent the box belongs to the active window; when there is none it stands alone.
QWidget* owner(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

// Each call consumes one queued entry even when that entry is a text. A text at the front is
// dropped, and the box answers as if nothing were queued: No for YesNo, Cancel for OkCancel and
// SaveDiscardCancel, and Ok for Ok.
BoxAnswer scriptedAnswer(BoxButtons buttons) {
  auto& s = script();
  if (!s.answers.empty()) {
    auto next = s.answers.front();
    s.answers.pop_front();
    if (auto* a = std::get_if<BoxAnswer>(&next)) return *a;
  }
  switch (buttons) {
    case BoxButtons::YesNo: return BoxAnswer::No;
    case BoxButtons::OkCancel:
    case BoxButtons::SaveDiscardCancel: return BoxAnswer::Cancel;
    case BoxButtons::Ok: break;
  }
  return BoxAnswer::Ok;
}

// Likewise, a queued BoxAnswer at the front is consumed and read as a cancel, that is, the empty
// text.
QString scriptedText() {
  auto& s = script();
  if (!s.answers.empty()) {
    auto next = s.answers.front();
    s.answers.pop_front();
    if (auto* t = std::get_if<QString>(&next)) return *t;
  }
  return QString();
}

// A rejected dialog and an empty selection both give the empty text; otherwise the first selected
// path is returned.
QString chosenFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

// The box is recorded before its answer is taken, so shown() lists it even when no queued answer
// was left.
QString recordAndAnswerText(ShownBox box) {
  script().shown.push_back(std::move(box));
  return scriptedText();
}

}  // namespace

BoxAnswer messageBox(const QString& text, const QString& title, BoxIcon icon, BoxButtons buttons,
                     QWidget* parent) {
  if (script().active) {
    ShownBox box;
    box.kind = ShownBox::Kind::Message;
    box.text = text;
    box.title = caption(title);
    box.icon = icon;
    box.buttons = buttons;
    script().shown.push_back(box);
    return scriptedAnswer(buttons);
  }
  auto box = makeMessageBox(text, title, icon, buttons, owner(parent));
  // exec() returns the standard button pressed; the save and don't-save buttons come back as Yes
  // and No.
  switch (box->exec()) {
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    case QMessageBox::Cancel: return BoxAnswer::Cancel;
    case QMessageBox::Ok: return BoxAnswer::Ok;
    default: break;
  }
  // Closed by its close box: the answer that changes nothing.
  return buttons == BoxButtons::YesNo                                                 ? BoxAnswer::No
         : buttons == BoxButtons::OkCancel || buttons == BoxButtons::SaveDiscardCancel ? BoxAnswer::Cancel
                                                                                       : BoxAnswer::Ok;
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 QWidget* parent) {
  if (script().active) {
    ShownBox box;
    box.kind = ShownBox::Kind::Input;
    box.text = prompt;
    box.title = caption(title);
    box.defaultText = defaultText;
    return recordAndAnswerText(box);
  }
  auto dialog = makeInputBox(prompt, title, defaultText, owner(parent));
  // A cancelled box and an accepted empty one both return the empty text.
  return dialog->exec() == QDialog::Accepted ? dialog->textValue() : QString();
}

QString browseFolder(const QString& prompt, QWidget* parent) {
  if (script().active) {
    ShownBox box;
    box.kind = ShownBox::Kind::Folder;
    box.text = prompt;
    // The prompt also serves as the real dialog's title, so the recorded caption follows it; an
    // empty prompt records kDefaultBoxCaption.
    box.title = caption(prompt);
    return recordAndAnswerText(box);
  }
  return chosenFile(*makeFileDialog(FileDialogKind::Folder, QString(), prompt, owner(parent)));
}

QString openFileDialog(const QString& filter, const QString& title, QWidget* parent) {
  if (script().active) {
    ShownBox box;
    box.kind = ShownBox::Kind::OpenFile;
    box.title = caption(title);
    box.filter = filter;
    return recordAndAnswerText(box);
  }
  return chosenFile(*makeFileDialog(FileDialogKind::Open, filter, title, owner(parent)));
}

QString saveFileDialog(const QString& filter, const QString& title, QWidget* parent) {
  if (script().active) {
    ShownBox box;
    box.kind = ShownBox::Kind::SaveFile;
    box.title = caption(title);
    box.filter = filter;
    return recordAndAnswerText(box);
  }
  return chosenFile(*makeFileDialog(FileDialogKind::Save, filter, title, owner(parent)));
}

namespace boxscript {
// The shown list is cleared as well as the answers, so each test starts from nothing.
void start() {
  auto& s = script();
  s.active = true;
  s.answers.clear();
  s.shown.clear();
}
// The shown list is kept so a test can still read it after going back to real boxes; leftover
// answers are dropped.
void stop() {
  auto& s = script();
  s.active = false;
  s.answers.clear();
}
bool active() { return script().active; }
void answer(BoxAnswer a) { script().answers.emplace_back(a); }
void answerText(const QString& text) { script().answers.emplace_back(text); }
const std::vector<ShownBox>& shown() { return script().shown; }
void clearShown() { script().shown.clear(); }
}  // namespace boxscript

}  // namespace quorlin::ui
