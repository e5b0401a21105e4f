#pragma once
// Ending the program from inside a handler (the login refused). By default
// the message loop is told to end and the request is remembered, so that the
// start routine returns the code instead of entering its loop; tests put a
// routine of their own in place so that nothing ends the test process.
#include <functional>
#include <optional>

namespace quorlin::app {

using ProgramEndRoutine = std::function<void(int exitCode)>;

void endProgram(int exitCode);

// The exit code asked for by the default routine, if any.
std::optional<int> requestedExitCode();

// Replaces the routine; an empty one restores the default (and forgets a
// request made earlier).
void setProgramEndRoutine(ProgramEndRoutine routine);

}  // namespace quorlin::app
