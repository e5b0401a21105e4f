#pragma once
// How long a file name may be where it is made. File systems count the bytes
// of the name as it is stored (UTF-8 here), not its characters: a Chinese
// character takes three of them.
#include <QString>

namespace quorlin::files {

// The longest name, in bytes, a file in the folder may have. A folder still
// to be made is asked of the nearest folder above it that is there.
int nameLimit(const QString& folder);

// The name fits in the folder.
bool nameFits(const QString& folder, const QString& name);

}  // namespace quorlin::files
