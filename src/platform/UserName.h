#pragma once
#include <QString>

namespace quorlin {

// The login name of the process's user; empty when it cannot be found.
QString processUserName();

// That user's home folder; empty when it cannot be found.
QString processUserHome();

}  // namespace quorlin
