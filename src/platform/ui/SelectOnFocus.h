#pragma once
// An edit field with text that gets the focus from the keyboard, or holds it
// when its window opens, has its text selected, so that typing replaces it
// ("用户名" does not become "用户名张老师"). A click places the cursor as ever.
class QObject;

namespace quorlin::ui {

// Installed once on the application; owned by it.
void selectTextOnFocus(QObject& application);

}  // namespace quorlin::ui
