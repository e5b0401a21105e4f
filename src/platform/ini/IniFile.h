#pragma once
// INI files as Windows profile files: GB18030 (GBK) on disk, sections and keys
// matched without regard to case and surrounding blanks, first match wins.
// A rewrite changes only the lines it must: every other line, comments and
// stray text included, is kept byte for byte. Every write replaces the file
// atomically through a scratch file beside it, named "<file>.~quorlin-<pid>";
// the scratch files a killed writer left are removed at the next read or
// write of that file.
#include <QString>
#include <QStringList>

namespace quorlin::ini {

// The value of key in section; the empty text when the file, the section or
// the key is missing, or the file cannot be read.
QString readValue(const QString& path, const QString& section, const QString& key);

// A numbered list read in one pass: the whole number under countKey, then the
// values of itemKey + 1 … itemKey + count in order, a missing one as "".
// The count is a claim of the file: the list never runs past the highest
// numbered item key the section holds, and never holds more entries than the
// section holds keys of the list (the count key included); where the missing
// numbers would pass that bound, the surplus ones are left out.
QStringList readNumberedList(const QString& path, const QString& section, const QString& countKey,
                             const QString& itemKey);

// The longest name of a scratch file a write of the file named so may use.
QString longestScratchName(const QString& fileName);

// Writes key = value into section, creating the file and the section when
// they are missing. False when the file exists but cannot be read (it is
// left as it is), when it cannot be written, or when the section, key or
// value holds a control character (a line break would forge lines).
bool writeValue(const QString& path, const QString& section, const QString& key,
                const QString& value);

// Removes the section with all its keys. True also when there was none;
// false when the file cannot be read or written.
bool deleteSection(const QString& path, const QString& section);

}  // namespace quorlin::ini
