/*
 * Keeps one run-wide RunState for the whole program and clears its texts at exit.
 */
#include "platform/RunState.h"

#include "platform/files/Files.h"

namespace quorlin {

RunState& runState() {
  static RunState state;
  return state;
}

void releaseRunState() {
  RunState& s = runState();
  s.currentBankDir.clear();
  s.currentSubjectPath.clear();
  s.currentUserName.clear();
}

// For example, "/banks/b1/math" gives "math".
QString subjectName() { return files::lastPathPart(runState().currentSubjectPath); }

}  // namespace quorlin
