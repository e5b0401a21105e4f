#pragma once
// A window manager cuts a title that does not fit its title bar ("Quo…系统").
// Boxes and notices are made wide enough for their whole title: measured with
// the title bar's font, with room for the frame's icon and buttons.
#include <QString>

class QWidget;

namespace quorlin::ui {

// The width a window needs to show `title` whole in its title bar.
int widthForTitle(const QString& title);

// Widens a window to widthForTitle(its title) when it is narrower; a window
// of fixed size stays fixed at the new width.
void fitWidthToTitle(QWidget& window);

}  // namespace quorlin::ui
