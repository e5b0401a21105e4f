#pragma once
// Passwords are kept only as Argon2id hash strings (libsodium's password
// hashing string: algorithm, limits, salt and hash in one text).
#include <QString>

#include <optional>

namespace quorlin::app::passwords {

// The hash string of a password (its UTF-8 bytes); nullopt when hashing
// fails (the library cannot start, or memory runs out).
std::optional<QString> hash(const QString& password);

// True when the password is the one the hash string was made from. A stored
// text that is not a hash string matches nothing.
bool verify(const QString& hashString, const QString& password);

// What the login puts in its password box for a user whose password is
// remembered: random for each run, neither the password nor made from it.
const QString& rememberedMarker();

}  // namespace quorlin::app::passwords
