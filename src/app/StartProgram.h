#pragma once

namespace quorlin {

// The start routine: sets up the application, loads MainWindow as the first
// window and runs the message loop until the program ends. The exit code.
int startProgram(int argc, char** argv);

}  // namespace quorlin
