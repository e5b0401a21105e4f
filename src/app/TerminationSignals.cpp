#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "app/ProgramEnd.h"
#include "platform/table/OrderedWrites.h"

namespace quorlin::app {
namespace {

// How long the pending writes may take before the program ends anyway: a
// shutdown does not wait for ever, and a write cut short is lost whole.
constexpr std::chrono::seconds kWriteBound{5};

int pipeEnds[2] = {-1, -1};

extern "C" void noteSignal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

void signalled(int fd) {
  unsigned char number = 0;
  if (::read(fd, &number, 1) != 1) return;
  if (!table::waitForEarlierWrites(std::chrono::duration_cast<std::chrono::milliseconds>(kWriteBound))) {
    // As the signal itself would have ended it: the files hold every change
    // up to the write that did not finish.
    ::signal(number, SIG_DFL);
    ::raise(number);
    return;
  }
  endProgram(0);
}

}  // namespace

void endProgramOnTerminationSignals() {
  if (pipeEnds[0] >= 0 || !QCoreApplication::instance()) return;
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipeEnds[0] = pipeEnds[1] = -1;
    return;
  }
  auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [](QSocketDescriptor fd) { signalled(int(fd)); });
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(number, &action, nullptr);
}

}  // namespace quorlin::app
