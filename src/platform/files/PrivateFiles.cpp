/*
 * Sets the umask to clear every group and other bit, returning the previous mask.
 */
#include "platform/files/PrivateFiles.h"

#include <sys/stat.h>

namespace quorlin::files {

mode_t makeNewFilesPrivate() { return ::umask(S_IRWXG | S_IRWXO); }

}  // namespace quorlin::files
