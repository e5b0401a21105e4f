/*
 * Keeps one replaceable end routine and the exit code the default routine asked for, each in a
 * function-local static that comes into being on first use.
 */
#include "app/ProgramEnd.h"

#include <QCoreApplication>

namespace quorlin::app {
namespace {

std::optional<int>& requested() {
  static std::optional<int> code;
  return code;
}

void defaultEnd(int exitCode) {
  requested() = exitCode;
  QCoreApplication::exit(exitCode);
}

ProgramEndRoutine& routine() {
  static ProgramEndRoutine r = defaultEnd;
  return r;
}

}  // namespace

void endProgram(int exitCode) { routine()(exitCode); }

std::optional<int> requestedExitCode() { return requested(); }

void setProgramEndRoutine(ProgramEndRoutine r) {
  // Cleared first, so a code asked for by an earlier default routine is not reported once another
  // routine is in place.
  requested().reset();
  routine() = r ? std::move(r) : ProgramEndRoutine(defaultEnd);
}

}  // namespace quorlin::app
