#include "platform/text/Gbk.h"

#include <iconv.h>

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

// A GBK lead byte is 0x81..0xFE; it takes the following byte with it.
bool isGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

size_t gbkSequenceLength(const unsigned char* p, size_t left) {
  return (isGbkLead(p[0]) && left >= 2) ? 2 : 1;
}

Converter& toGbkConverter() {
  thread_local Converter c("GBK", "UTF-8");
  return c;
}

Converter& fromGbkConverter() {
  thread_local Converter c("UTF-8", "GBK");
  return c;
}

bool isAscii(const QString& text) {
  for (QChar ch : text)
    if (ch.unicode() >= 0x80) return false;
  return true;
}

// GBK bytes of one code point: 1 for ASCII, 2 for what GBK holds, 1 for the
// '?' that stands in for anything else.
int codePointGbkLength(char32_t cp) {
  if (cp < 0x80) return 1;
  QString one = QString::fromUcs4(&cp, 1);
  return static_cast<int>(toGbk(one).size());
}

}  // namespace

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
      fromGbkConverter().run(gbk, QByteArrayLiteral("\xEF\xBF\xBD"), gbkSequenceLength));
}

int gbkLength(const QString& text) {
  if (isAscii(text)) return static_cast<int>(text.size());
  return static_cast<int>(toGbk(text).size());
}

QString cutToGbkBytes(const QString& text, int maxBytes) {
  if (maxBytes <= 0) return QString();
  if (text.size() * 2 <= maxBytes || gbkLength(text) <= maxBytes) return text;
  int used = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    char32_t cp = text.at(i).unicode();
    qsizetype units = 1;
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      units = 2;
    }
    int len = codePointGbkLength(cp);
    if (used + len > maxBytes) break;
    used += len;
    i += units;
  }
  return text.left(i);
}

QByteArray cutGbkBytes(const QByteArray& gbk, int maxBytes) {
  if (maxBytes <= 0) return QByteArray();
  if (gbk.size() <= maxBytes) return gbk;
  int i = 0;
  while (i < gbk.size()) {
    int len = isGbkLead(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size() ? 2 : 1;
    if (i + len > maxBytes) break;
    i += len;
  }
  return gbk.left(i);
}

}  // namespace quorlin::text
