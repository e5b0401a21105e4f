/*
 * Wraps libsodium's password hashing. The library is started once, on first use; hash and verify
 * work on UTF-8 bytes; the marker is drawn once per run from the library's random source.
 */
#include "app/Passwords.h"

#include <QByteArray>

#include <sodium.h>

namespace quorlin::app::passwords {
namespace {

bool sodiumReady() {
  // sodium_init returns 0, or 1 when already started, and -1 on failure. The static keeps the
  // first answer for the whole run.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::optional<QString> hash(const QString& password) {
  if (!sodiumReady()) return std::nullopt;
  const QByteArray bytes = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  // The interactive limits keep a login near a tenth of a second.
  if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return std::nullopt;
  return QString::fromLatin1(out);
}

bool verify(const QString& hashString, const QString& password) {
  if (!sodiumReady()) return false;
  const QByteArray stored = hashString.toUtf8();
  // The stored text plus its terminating zero must fit the library's fixed string size. Empty or
  // longer text fails without calling the library.
  if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  const QByteArray bytes = password.toUtf8();
  return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                  static_cast<unsigned long long>(bytes.size())) == 0;
}

const QString& rememberedMarker() {
  static const QString marker = [] {
    // Without a random source there is no marker, and nothing is remembered.
    if (!sodiumReady()) return QString();
    unsigned char random[12];
    randombytes_buf(random, sizeof random);
    // Twelve random bytes give sixteen Base64 characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toBase64());
  }();
  return marker;
}

}  // namespace quorlin::app::passwords
