#pragma once
// GBK (code page 936) text, as the system keeps it on disk and measures it.
// In memory every text is a QString; these routines convert and measure.
#include <QByteArray>
#include <QString>

namespace quorlin::text {

// UTF-16 text to GBK bytes. A character GBK cannot hold becomes '?'.
QByteArray toGbk(const QString& text);

// GBK bytes to text. A byte sequence that is not GBK becomes U+FFFD.
QString fromGbk(const QByteArray& gbk);

// Length of the text in GBK bytes (ASCII 1, a Chinese character 2).
int gbkLength(const QString& text);

// The longest prefix of the text that fits in maxBytes GBK bytes without
// splitting a character.
QString cutToGbkBytes(const QString& text, int maxBytes);

// The longest prefix of GBK bytes of at most maxBytes bytes that ends on a
// character boundary (never a lone lead byte at the end).
QByteArray cutGbkBytes(const QByteArray& gbk, int maxBytes);

}  // namespace quorlin::text
