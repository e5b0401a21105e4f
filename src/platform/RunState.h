#pragma once
// Run-wide state, held from start to exit.
#include <QString>

namespace quorlin {

struct RunState {
  QString currentBankDir;      // the current bank folder
  QString currentSubjectPath;  // bank folder + "/" + subject folder name
  QString currentUserName;     // the logged-in user
  int loginPending = 0;        // while 1, closing the login ends the program
};

RunState& runState();

// The exit routine: releases the three texts.
void releaseRunState();

// The text after the last "/" of currentSubjectPath.
QString subjectName();

}  // namespace quorlin
