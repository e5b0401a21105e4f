#pragma once
// INI files as Windows profile files: GBK on disk, sections and keys matched
// without regard to case and surrounding blanks, first match wins. Lines the
// reader does not understand (comments, stray text) are kept on rewrite.
// Every write replaces the file atomically (temporary file, then rename).
#include <QString>

namespace quorlin::ini {

// The value of key in section; the empty text when the file, the section or
// the key is missing.
QString readValue(const QString& path, const QString& section, const QString& key);

// Writes key = value into section, creating the file and the section when
// they are missing. False when the file cannot be written.
bool writeValue(const QString& path, const QString& section, const QString& key,
                const QString& value);

// Removes the section with all its keys. True also when there was none.
bool deleteSection(const QString& path, const QString& section);

}  // namespace quorlin::ini
