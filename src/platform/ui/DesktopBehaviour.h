#pragma once
// How every window of the program behaves on the desktop, whatever the
// window manager: Enter on a focused button, text selected on keyboard
// focus and when a window opens, and where new windows open.
class QApplication;

namespace quorlin::ui {

// Once, right after the application is made.
void installDesktopBehaviour(QApplication& application);

}  // namespace quorlin::ui
