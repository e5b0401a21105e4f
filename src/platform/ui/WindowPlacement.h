#pragma once
// Where a window opens when its own code does not place it: over the window
// it belongs to while that one is shown, else centred on the screen (the
// main window, the login before it), and wholly on the screen, at every
// start, whatever the window manager would choose.
class QObject;
class QWidget;

namespace quorlin::ui {

// Installed once on the application; owned by it.
void placeNewWindows(QObject& application);

// Places window (not shown yet, or shown) centred over owner's window when
// that is shown, else on the screen; its frame stays on the screen.
void placeOver(QWidget& window, const QWidget* owner);

}  // namespace quorlin::ui
