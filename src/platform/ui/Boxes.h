#pragma once
// Message, input, folder and file boxes. Every box the program shows goes
// through here, so that a test can answer boxes in advance and read back
// exactly what was shown (text, title, icon, buttons).
#include <QString>

#include <vector>

class QWidget;

namespace quorlin::ui {

enum class BoxIcon { None, Stop, Exclamation, Information, Question };
// SaveDiscardCancel: "保存" answers Yes, "不保存" No, "取消" (and Esc) Cancel.
enum class BoxButtons { Ok, YesNo, OkCancel, SaveDiscardCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No };

// The caption of a box shown without a title of its own.
extern const QString kDefaultBoxCaption;

BoxAnswer messageBox(const QString& text, const QString& title = QString(),
                     BoxIcon icon = BoxIcon::None, BoxButtons buttons = BoxButtons::Ok,
                     QWidget* parent = nullptr);

// The text typed, or the empty text when the box was cancelled.
QString inputBox(const QString& prompt, const QString& title,
                 const QString& defaultText = QString(), QWidget* parent = nullptr);

// The chosen folder, or the empty text when the browse was cancelled.
QString browseFolder(const QString& prompt, QWidget* parent = nullptr);

// The chosen file, or the empty text. The filter is in Qt's form,
// "题库文件 (*.edb)"; empty for none.
QString openFileDialog(const QString& filter = QString(), const QString& title = QString(),
                       QWidget* parent = nullptr);
QString saveFileDialog(const QString& filter = QString(), const QString& title = QString(),
                       QWidget* parent = nullptr);

// What a box showed, for tests.
struct ShownBox {
  enum class Kind { Message, Input, Folder, OpenFile, SaveFile };
  Kind kind = Kind::Message;
  QString text;         // message, prompt
  QString title;        // the caption as shown (kDefaultBoxCaption when untitled)
  BoxIcon icon = BoxIcon::None;
  BoxButtons buttons = BoxButtons::Ok;
  QString defaultText;  // input box
  QString filter;       // file dialogs
};

// Test seam: once scripted, boxes are never shown on screen. Each box takes
// the next queued answer; with none queued a message box answers No, Cancel
// or Ok (by its buttons) and the other boxes answer the empty text (cancel).
namespace boxscript {
void start();   // scripted from now on; clears answers and records
void stop();    // back to real boxes
bool active();
void answer(BoxAnswer answer);
void answerText(const QString& text);
const std::vector<ShownBox>& shown();
void clearShown();
}  // namespace boxscript

}  // namespace quorlin::ui
