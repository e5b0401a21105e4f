#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "platform/text/ControlCharacters.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"
#include "platform/files/ProcessRuns.h"

namespace quorlin::ini {
namespace {

// A line as the file holds it (its bytes with their line end, kept for the
// rewrite) and as text without the line end (for matching).
struct Line {
  QByteArray bytes;
  QString text;
};

struct Content {
  std::vector<Line> lines;
  QByteArray eol = QByteArrayLiteral("\r\n");
};

QByteArray withoutEol(const QByteArray& bytes) {
  qsizetype n = bytes.size();
  if (n > 0 && bytes[n - 1] == '\n') --n;
  if (n > 0 && bytes[n - 1] == '\r') --n;
  return bytes.left(n);
}

// Scratch files are "<file>.~quorlin-<pid>"; the writer whose process is
// gone left them behind.
QString scratchPrefix(const QString& fileName) { return fileName + QStringLiteral(".~quorlin-"); }

// The file a path names: a linked INI file stays linked, the file it names is
// read and rewritten.
QString realPath(const QString& path) {
  const QFileInfo info(path);
  return info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path;
}

void removeDeadScratchFiles(const QString& path) {
  const QFileInfo info(path);
  const QByteArray prefix = QFile::encodeName(scratchPrefix(info.fileName()));
  const QByteArray folder = QFile::encodeName(info.path());
  // readdir, not QDir: a bank folder is listed on every open, and nothing but
  // the names is needed.
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return;
  const int fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (!name.startsWith(prefix)) continue;
    bool ok = false;
    const qint64 pid = name.mid(prefix.size()).toLongLong(&ok);
    if (!ok || pid <= 0 || pid == ::getpid()) continue;
    if (files::processRuns(pid)) continue;
    ::unlinkat(fd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// The file's lines; empty for a missing file, nothing for a file that is
// there but cannot be read. Opening the file clears what killed writers left.
std::optional<Content> load(const QString& path) {
  removeDeadScratchFiles(realPath(path));
  Content content;
  QFile file(path);
  if (!file.exists()) return content;
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray all = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  if (!all.isEmpty() && !all.contains("\r\n")) content.eol = QByteArrayLiteral("\n");
  // No byte of a GB18030 character is 0x0A, and a byte the decoder cannot
  // read never takes a line feed with it: the text has the file's lines.
  const QStringList texts = text::fromGbk(all).split(QLatin1Char('\n'));
  qsizetype start = 0;
  for (qsizetype i = 0; start < all.size(); ++i) {
    const qsizetype lf = all.indexOf('\n', start);
    const qsizetype end = lf < 0 ? all.size() : lf + 1;
    Line line;
    line.bytes = all.mid(start, end - start);
    line.text = i < texts.size() ? texts[i] : QString();
    if (line.text.endsWith(QLatin1Char('\r'))) line.text.chop(1);
    content.lines.push_back(std::move(line));
    start = end;
  }
  return content;
}

Line newLine(const QString& text, const QByteArray& eol) { return {text::toGbk(text) + eol, text}; }

bool writeAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

bool save(const QString& path, const Content& content) {
  QByteArray bytes;
  for (const Line& line : content.lines) bytes += line.bytes;

  const QString target = realPath(path);
  const QFileInfo targetInfo(target);
  const QString scratch =
      targetInfo.dir().filePath(scratchPrefix(targetInfo.fileName()) + QString::number(::getpid()));
  const QByteArray scratchName = QFile::encodeName(scratch);
  ::unlink(scratchName.constData());
  int fd = ::open(scratchName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat old {};
  if (::stat(QFile::encodeName(target).constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(scratchName.constData(), QFile::encodeName(target).constData()) == 0;
  if (!ok) ::unlink(scratchName.constData());
  return ok;
}

// The section name of a header line "[name]", or nothing.
std::optional<QString> sectionOf(const QString& line) {
  QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
  int close = t.indexOf(QLatin1Char(']'));
  if (close < 0) return std::nullopt;
  return t.mid(1, close - 1).trimmed();
}

// The key of a line "key=value" (not a comment), or nothing.
std::optional<QString> keyOf(const QString& line) {
  QString t = line.trimmed();
  if (t.startsWith(QLatin1Char(';'))) return std::nullopt;
  int eq = t.indexOf(QLatin1Char('='));
  if (eq < 0) return std::nullopt;
  return t.left(eq).trimmed();
}

bool same(const QString& a, const QString& b) {
  return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString folded(const QString& key) { return key.trimmed().toCaseFolded(); }

struct SectionSpan {
  int header = -1;  // line of the header
  int end = -1;     // first line after the section
};

SectionSpan findSection(const std::vector<Line>& lines, const QString& section) {
  SectionSpan span;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    auto name = sectionOf(lines[i].text);
    if (!name) continue;
    if (span.header >= 0) {
      span.end = i;
      return span;
    }
    if (same(*name, section)) span.header = i;
  }
  if (span.header >= 0) span.end = static_cast<int>(lines.size());
  return span;
}

QString unquote(QString value) {
  value = value.trimmed();
  if (value.size() >= 2 &&
      ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) ||
       (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))))) {
    return value.mid(1, value.size() - 2);
  }
  return value;
}

QString valueOf(const QString& line) { return unquote(line.mid(line.indexOf(QLatin1Char('=')) + 1)); }

// The keys of a section with their values, the first of equal keys winning.
QHash<QString, QString> sectionValues(const Content& content, const QString& section) {
  QHash<QString, QString> values;
  SectionSpan span = findSection(content.lines, section);
  for (int i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
    auto k = keyOf(content.lines[i].text);
    if (k && !values.contains(folded(*k))) values.insert(folded(*k), valueOf(content.lines[i].text));
  }
  return values;
}

// The line before which a new line goes at `index`: a last line without its
// line end gets one first.
void insertLine(Content& content, int index, const QString& text) {
  if (index > 0 && index == static_cast<int>(content.lines.size())) {
    QByteArray& last = content.lines.back().bytes;
    if (!last.endsWith('\n')) last += content.eol;
  }
  content.lines.insert(content.lines.begin() + index, newLine(text, content.eol));
}

}  // namespace

QString longestScratchName(const QString& fileName) {
  return scratchPrefix(fileName) + QString::number(std::numeric_limits<pid_t>::max());
}

QString readValue(const QString& path, const QString& section, const QString& key) {
  std::optional<Content> content = load(path);
  if (!content) return QString();
  SectionSpan span = findSection(content->lines, section);
  if (span.header < 0) return QString();
  for (int i = span.header + 1; i < span.end; ++i) {
    auto k = keyOf(content->lines[i].text);
    if (k && same(*k, key)) return valueOf(content->lines[i].text);
  }
  return QString();
}

QStringList readNumberedList(const QString& path, const QString& section, const QString& countKey,
                             const QString& itemKey) {
  QStringList items;
  std::optional<Content> content = load(path);
  if (!content) return items;
  const QHash<QString, QString> values = sectionValues(*content, section);
  const QString prefix = folded(itemKey);
  // The numbers of the item keys the section holds, in order.
  std::vector<qint64> held;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    if (!it.key().startsWith(prefix)) continue;
    bool ok = false;
    const qint64 k = it.key().mid(prefix.size()).toLongLong(&ok);
    if (ok && k > 0) held.push_back(k);
  }
  std::sort(held.begin(), held.end());
  held.erase(std::unique(held.begin(), held.end()), held.end());
  if (held.empty()) return items;
  const qint64 last = std::min<qint64>(text::readWholeNumber(values.value(folded(countKey))), held.back());
  if (last <= 0) return items;
  // The list is 1 … last, a missing number read as "". Each entry must be
  // paid for by a key of the list (the count's included), so a missing
  // number costs one: an honest file with a stray gap reads as ever, and a
  // count of millions over one key builds two entries, not millions.
  const auto inRange = std::upper_bound(held.begin(), held.end(), last);
  const qint64 keys = static_cast<qint64>(held.size()) + (values.contains(folded(countKey)) ? 1 : 0);
  qint64 gapsLeft = keys - static_cast<qint64>(inRange - held.begin());
  qint64 next = 1;
  const auto fillGap = [&](qint64 upTo) {
    const qint64 gap = std::min(upTo - next, gapsLeft);
    for (qint64 i = 0; i < gap; ++i) items << QString();
    gapsLeft -= gap;
  };
  for (auto it = held.begin(); it != inRange; ++it) {
    fillGap(*it);
    items << values.value(prefix + QString::number(*it));
    next = *it + 1;
  }
  fillGap(last + 1);
  return items;
}

bool writeValue(const QString& path, const QString& section, const QString& key,
                const QString& value) {
  if (text::holdsControlCharacter(section) || text::holdsControlCharacter(key) ||
      text::holdsControlCharacter(value))
    return false;
  std::optional<Content> content = load(path);
  if (!content) return false;
  const QString entry = key.trimmed() + QLatin1Char('=') + value;
  SectionSpan span = findSection(content->lines, section);
  if (span.header < 0) {
    insertLine(*content, static_cast<int>(content->lines.size()),
               QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
    insertLine(*content, static_cast<int>(content->lines.size()), entry);
    return save(path, *content);
  }
  int lastKey = span.header;
  for (int i = span.header + 1; i < span.end; ++i) {
    auto k = keyOf(content->lines[i].text);
    if (!k) continue;
    if (same(*k, key)) {
      // The line keeps its own line end, as a last line without one does.
      Line& line = content->lines[i];
      const QByteArray eol = line.bytes.mid(withoutEol(line.bytes).size());
      line = {text::toGbk(entry) + eol, entry};
      return save(path, *content);
    }
    lastKey = i;
  }
  insertLine(*content, lastKey + 1, entry);
  return save(path, *content);
}

bool deleteSection(const QString& path, const QString& section) {
  if (!QFile::exists(path)) return true;
  std::optional<Content> content = load(path);
  if (!content) return false;
  SectionSpan span = findSection(content->lines, section);
  if (span.header < 0) return true;
  content->lines.erase(content->lines.begin() + span.header, content->lines.begin() + span.end);
  return save(path, *content);
}

}  // namespace quorlin::ini
