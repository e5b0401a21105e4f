#include "platform/ui/Boxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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

QWidget* owner(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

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

QString scriptedText() {
  auto& s = script();
  if (!s.answers.empty()) {
    auto next = s.answers.front();
    s.answers.pop_front();
    if (auto* t = std::get_if<QString>(&next)) return *t;
  }
  return QString();
}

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
  QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
  switch (icon) {
    case BoxIcon::None: break;
    case BoxIcon::Stop: qtIcon = QMessageBox::Critical; break;
    case BoxIcon::Exclamation: qtIcon = QMessageBox::Warning; break;
    case BoxIcon::Information: qtIcon = QMessageBox::Information; break;
    case BoxIcon::Question: qtIcon = QMessageBox::Question; break;
  }
  QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
  QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
  if (buttons == BoxButtons::YesNo) {
    qtButtons = QMessageBox::Yes | QMessageBox::No;
    defaultButton = QMessageBox::Yes;
  } else if (buttons == BoxButtons::OkCancel) {
    qtButtons = QMessageBox::Ok | QMessageBox::Cancel;
  } else if (buttons == BoxButtons::SaveDiscardCancel) {
    qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    defaultButton = QMessageBox::Yes;
  }
  QMessageBox box(qtIcon, caption(title), text, qtButtons, owner(parent));
  box.setDefaultButton(defaultButton);
  if (buttons == BoxButtons::SaveDiscardCancel) {
    box.button(QMessageBox::Yes)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::No)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setEscapeButton(QMessageBox::Cancel);
  }
  switch (box.exec()) {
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
  bool ok = false;
  QString text = QInputDialog::getText(owner(parent), caption(title), prompt, QLineEdit::Normal,
                                       defaultText, &ok);
  return ok ? text : QString();
}

QString browseFolder(const QString& prompt, QWidget* parent) {
  if (script().active) {
    ShownBox box;
    box.kind = ShownBox::Kind::Folder;
    box.text = prompt;
    box.title = caption(prompt);
    return recordAndAnswerText(box);
  }
  return QFileDialog::getExistingDirectory(owner(parent), prompt);
}

QString openFileDialog(const QString& filter, const QString& title, QWidget* parent) {
  if (script().active) {
    ShownBox box;
    box.kind = ShownBox::Kind::OpenFile;
    box.title = caption(title);
    box.filter = filter;
    return recordAndAnswerText(box);
  }
  return QFileDialog::getOpenFileName(owner(parent), title, QString(), filter);
}

QString saveFileDialog(const QString& filter, const QString& title, QWidget* parent) {
  if (script().active) {
    ShownBox box;
    box.kind = ShownBox::Kind::SaveFile;
    box.title = caption(title);
    box.filter = filter;
    return recordAndAnswerText(box);
  }
  // The caller adds the extension itself, as the Windows dialog left it.
  return QFileDialog::getSaveFileName(owner(parent), title, QString(), filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

namespace boxscript {
void start() {
  auto& s = script();
  s.active = true;
  s.answers.clear();
  s.shown.clear();
}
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
