#pragma once
// The Chinese code page of the files the system shares with its Windows
// version (配置文件.ini, the subject INI files, temp.txt), read and written as
// GB18030: byte for byte GBK for every character GBK holds, so those files
// read as before, and four bytes for every other character (an emoji, "−",
// "²"), so nothing is lost. Widths and cuts count bytes of this encoding.
// In memory every text is a QString; these routines convert and measure.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace quorlin::text {

// Every character below 0x80: one byte each, the same in GBK as in ASCII.
bool isAscii(QStringView text);

// UTF-16 text to GB18030 bytes.
QByteArray toGbk(const QString& text);

// GB18030 bytes to text. A byte sequence that is not GB18030 becomes U+FFFD.
QString fromGbk(const QByteArray& gbk);

// Length of the text in bytes (ASCII 1, a Chinese character 2, a character
// outside GBK 4).
int gbkLength(const QString& text);

// The longest prefix of the text that fits in maxBytes bytes without
// splitting a character.
QString cutToGbkBytes(const QString& text, int maxBytes);

// The longest prefix of the bytes of at most maxBytes bytes that ends on a
// character boundary: a character cut off by maxBytes or by the end of the
// bytes is left out whole.
QByteArray cutGbkBytes(const QByteArray& gbk, int maxBytes);

}  // namespace quorlin::text
