#pragma once
// Telling the teacher of a table write that failed after the window had
// gone on: large changes are written into their files beside the window.

namespace quorlin::app {

// From now on every such failure shows a box over the active window.
void showTableWriteFailures();

}  // namespace quorlin::app
