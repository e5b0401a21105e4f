#include "platform/text/Gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace quorlin::text {
namespace {

// One converter per direction and thread; iconv descriptors carry state.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts in; on a sequence it cannot convert it writes `replacement`
  // and skips `skip(in, left)` input bytes.
  template <typename Skip>
  QByteArray run(const QByteArray& input, const QByteArray& replacement, Skip skip) {
    QByteArray out;
    if (!valid()) return out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> buffer(static_cast<size_t>(input.size()) * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    while (inLeft > 0) {
      char* outPtr = buffer.data();
      size_t outLeft = buffer.size();
      size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer.data(), static_cast<int>(buffer.size() - outLeft));
      if (rc != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace the offending sequence and go on.
      out.append(replacement);
      size_t n = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
      in += n;
      inLeft -= n;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

size_t utf8SequenceLength(const unsigned char* p, size_t left) {
  size_t n = 1;
  if (p[0] >= 0xF0) n = 4;
  else if (p[0] >= 0xE0) n = 3;
  else if (p[0] >= 0xC0) n = 2;
  return n <= left ? n : left;
}

bool isLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool isDigit(unsigned char c) { return c >= 0x30 && c <= 0x39; }

// Length of the character starting at p (1, 2 or 4), as far as its bytes
// show it; 0 when the bytes end inside it.
size_t sequenceLength(const unsigned char* p, size_t left) {
  if (!isLead(p[0])) return 1;
  if (left < 2) return 0;
  if (!isDigit(p[1])) return 2;
  return left < 4 ? 0 : 4;
}

// What a decoding error skips: the whole character when its form is
// complete, otherwise one byte, so that the text after it is found again.
size_t badSequenceLength(const unsigned char* p, size_t left) {
  const size_t n = sequenceLength(p, left);
  if (n == 2 && (p[1] < 0x40 || p[1] == 0x7F || p[1] == 0xFF)) return 1;
  if (n == 4 && (!isLead(p[2]) || !isDigit(p[3]))) return 1;
  return n == 0 ? 1 : n;
}

Converter& toGbkConverter() {
  thread_local Converter c("GB18030", "UTF-8");
  return c;
}

Converter& fromGbkConverter() {
  thread_local Converter c("UTF-8", "GB18030");
  return c;
}

}  // namespace

bool isAscii(QStringView text) {
  for (QChar ch : text)
    if (ch.unicode() >= 0x80) return false;
  return true;
}

QByteArray toGbk(const QString& text) {
  if (isAscii(text)) return text.toLatin1();
  return toGbkConverter().run(text.toUtf8(), QByteArrayLiteral("?"), utf8SequenceLength);
}

QString fromGbk(const QByteArray& gbk) {
  bool ascii = true;
  for (char c : gbk)
    if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
  if (ascii) return QString::fromLatin1(gbk);
  return QString::fromUtf8(
      fromGbkConverter().run(gbk, QByteArrayLiteral("\xEF\xBF\xBD"), badSequenceLength));
}

int gbkLength(const QString& text) {
  if (isAscii(text)) return static_cast<int>(text.size());
  return static_cast<int>(toGbk(text).size());
}

QString cutToGbkBytes(const QString& text, int maxBytes) {
  if (maxBytes <= 0) return QString();
  if (text.size() <= maxBytes && isAscii(text)) return text;
  const QByteArray bytes = toGbk(text);
  if (bytes.size() <= maxBytes) return text;
  // Every character is one sequence of bytes: count the characters that fit.
  const QByteArray cut = cutGbkBytes(bytes, maxBytes);
  qsizetype characters = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(cut.constData());
  for (qsizetype i = 0; i < cut.size(); ++characters) i += static_cast<qsizetype>(sequenceLength(p + i, cut.size() - i));
  qsizetype units = 0;
  for (; characters > 0 && units < text.size(); --characters)
    units += (text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate()) ? 2 : 1;
  return text.left(units);
}

QByteArray cutGbkBytes(const QByteArray& gbk, int maxBytes) {
  if (maxBytes <= 0) return QByteArray();
  const auto* p = reinterpret_cast<const unsigned char*>(gbk.constData());
  const qsizetype end = std::min<qsizetype>(gbk.size(), maxBytes);
  qsizetype i = 0;
  while (i < end) {
    const size_t len = sequenceLength(p + i, static_cast<size_t>(gbk.size() - i));
    if (len == 0 || i + static_cast<qsizetype>(len) > end) break;
    i += static_cast<qsizetype>(len);
  }
  return gbk.left(i);
}

}  // namespace quorlin::text
