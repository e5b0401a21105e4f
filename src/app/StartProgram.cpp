#include "app/StartProgram.h"

#include <QApplication>

namespace quorlin {

int startProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;
}

}  // namespace quorlin
