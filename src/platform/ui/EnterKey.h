#pragma once
// Enter presses the push button that has the focus, in every window, as on
// the platform the forms were made for. Elsewhere Enter does only what the
// window itself makes of it: buttons the program places are never made the
// default by the focus passing over them (Qt's own boxes keep theirs).
class QObject;

namespace quorlin::ui {

// Installed once on the application; owned by it.
void enterPressesFocusedButton(QObject& application);

}  // namespace quorlin::ui
