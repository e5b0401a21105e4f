#pragma once
// Forms give controls the heights Windows drew them at with its own font;
// here a combo, an edit box, a button or a text label is never lower than
// its font needs, or its text is clipped ("拓展" reads as "拍展"). A control
// grows downward from the place the form gives it.
#include <QSize>

class QWidget;

namespace quorlin::ui {

// The least height at which the control shows its text uncut; 0 for a
// control that carries no text of its own (pictures, lists, trees).
int neededHeight(const QWidget& control);

// Grows every control below root that is lower than it needs, its top-left
// kept. A group box grows with the controls it holds.
void growLowControls(QWidget& root);

// The client size at which the visible controls of container, with the
// container's own origin, leave margin pixels to the right and below.
QSize clientSizeForControls(const QWidget& container, int margin);

}  // namespace quorlin::ui
