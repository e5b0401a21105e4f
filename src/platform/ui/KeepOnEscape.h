#pragma once
// Windows that hold the teacher's work do not close on Esc: QDialog takes Esc
// as reject() once no child wanted the key. Drop-downs, editors and boxes
// opened from the window still see Esc first and keep it.
class QDialog;

namespace quorlin::ui {

void keepOpenOnEscape(QDialog& window);

}  // namespace quorlin::ui
