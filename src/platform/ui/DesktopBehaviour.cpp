/*
 * Installs three application-wide behaviours, Enter on buttons, text selection on focus and window
 * placement, each as a filter the application owns.
 */
#include "platform/ui/DesktopBehaviour.h"

#include <QApplication>

#include "platform/ui/EnterKey.h"
#include "platform/ui/SelectOnFocus.h"
#include "platform/ui/WindowPlacement.h"

namespace quorlin::ui {

void installDesktopBehaviour(QApplication& application) {
  enterPressesFocusedButton(application);
  selectTextOnFocus(application);
  placeNewWindows(application);
}

}  // namespace quorlin::ui
