#pragma once
// The program's files hold exam questions before they are sat and password
// hashes: on a shared computer they are their owner's alone. Every file the
// program makes is 0600 and every folder 0700, and so is everything the
// offices it starts write for it (temp.doc, temp.txt); files and folders
// that were there already keep their modes.
#include <sys/types.h>

namespace quorlin::files {

// Sets the process's mask for new files, inherited by every process it
// starts; the mask it replaces.
mode_t makeNewFilesPrivate();

}  // namespace quorlin::files
