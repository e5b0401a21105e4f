#pragma once
// Files and folders. Every routine reports failure as a value.
#include <QByteArray>
#include <QString>

namespace quorlin::files {

bool exists(const QString& path);        // a file or a folder
bool isFile(const QString& path);
bool isFolder(const QString& path);
bool isLink(const QString& path);
// Something is at the path: a file, a folder or a symbolic link, even one
// that leads nowhere.
bool isTaken(const QString& path);
// The path, through every link, ends inside `folder` (through its links).
bool liesWithin(const QString& path, const QString& folder);

// Copies a file, replacing the target when it exists. A target that exists
// keeps its mode; a new one is made with the process's mode for new files.
bool copyFile(const QString& from, const QString& to);
bool deleteFile(const QString& path);
// Copies a file, with its permissions, to a path where nothing is yet; never
// writes through a link standing there. On failure nothing is left at `to`.
bool copyToNewFile(const QString& from, const QString& to);

// Creates one folder; false when it exists already or cannot be made.
bool createFolder(const QString& path);
// Deletes a folder with everything in it; false when it is not a folder.
bool deleteFolderTree(const QString& path);
// Copies the folder `from` with its contents to the new path `to`
// (which must not exist yet).
bool copyFolderTree(const QString& from, const QString& to);

// Up to maxBytes bytes from the start of a file; empty when it cannot be read.
QByteArray readBytes(const QString& path, int maxBytes);

// The text after the last "/" (or the whole text when there is none).
QString lastPathPart(const QString& path);

}  // namespace quorlin::files
