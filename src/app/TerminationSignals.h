#pragma once
// A logout or shutdown (SIGTERM, SIGHUP) and Ctrl+C (SIGINT) end the program
// as closing it does, once the table writes still on their way have reached
// their files. The handler only writes the signal's number into a pipe; the
// message loop reads it and does the rest.
namespace quorlin::app {

// Installs the handlers; needs the application object. Safe to call twice.
void endProgramOnTerminationSignals();

}  // namespace quorlin::app
