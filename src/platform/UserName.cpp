/*
 * Looks up the process's effective user in the password database.
 */
#include "platform/UserName.h"

#include <pwd.h>
#include <unistd.h>

namespace quorlin {

QString processUserName() {
  // getpwuid returns shared static storage, so its fields are copied into a QString at once.
  const passwd* entry = getpwuid(geteuid());
  return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString processUserHome() {
  const passwd* entry = getpwuid(geteuid());
  return entry && entry->pw_dir ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

}  // namespace quorlin
