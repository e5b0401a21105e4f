#pragma once
// Runs an action once a window just shown is on the screen: what is raised
// then stays over it, where a window still being mapped would come up over
// whatever was raised before.
#include <functional>

class QWidget;

namespace quorlin::ui {

// At once when window is null, hidden or already on the screen; else when the window system first
// shows it (or after a second, should it never say so).
void whenShown(QWidget* window, std::function<void()> action);

}  // namespace quorlin::ui
