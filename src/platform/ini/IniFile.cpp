#include "platform/ini/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>

#include "platform/text/Gbk.h"

namespace quorlin::ini {
namespace {

struct Lines {
  QStringList lines;
  QString eol = QStringLiteral("\r\n");
  bool endsWithEol = true;
};

Lines load(const QString& path) {
  Lines result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return result;
  QString text = text::fromGbk(file.readAll());
  if (text.isEmpty()) return result;
  if (!text.contains(QLatin1Char('\r'))) result.eol = QStringLiteral("\n");
  result.endsWithEol = text.endsWith(QLatin1Char('\n'));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.lines = text.split(QLatin1Char('\n'));
  if (result.endsWithEol) result.lines.removeLast();
  return result;
}

bool save(const QString& path, const Lines& content) {
  QString text = content.lines.join(content.eol);
  if (!content.lines.isEmpty()) text += content.eol;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray bytes = text::toGbk(text);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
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

struct SectionSpan {
  int header = -1;  // line of the header
  int end = -1;     // first line after the section
};

SectionSpan findSection(const QStringList& lines, const QString& section) {
  SectionSpan span;
  for (int i = 0; i < lines.size(); ++i) {
    auto name = sectionOf(lines[i]);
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

}  // namespace

QString readValue(const QString& path, const QString& section, const QString& key) {
  Lines content = load(path);
  SectionSpan span = findSection(content.lines, section);
  if (span.header < 0) return QString();
  for (int i = span.header + 1; i < span.end; ++i) {
    auto k = keyOf(content.lines[i]);
    if (k && same(*k, key)) {
      const QString& line = content.lines[i];
      return unquote(line.mid(line.indexOf(QLatin1Char('=')) + 1));
    }
  }
  return QString();
}

bool writeValue(const QString& path, const QString& section, const QString& key,
                const QString& value) {
  Lines content = load(path);
  const QString entry = key.trimmed() + QLatin1Char('=') + value;
  SectionSpan span = findSection(content.lines, section);
  if (span.header < 0) {
    content.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << entry;
    return save(path, content);
  }
  int lastKey = span.header;
  for (int i = span.header + 1; i < span.end; ++i) {
    auto k = keyOf(content.lines[i]);
    if (!k) continue;
    if (same(*k, key)) {
      content.lines[i] = entry;
      return save(path, content);
    }
    lastKey = i;
  }
  content.lines.insert(lastKey + 1, entry);
  return save(path, content);
}

bool deleteSection(const QString& path, const QString& section) {
  if (!QFile::exists(path)) return true;
  Lines content = load(path);
  SectionSpan span = findSection(content.lines, section);
  if (span.header < 0) return true;
  content.lines.erase(content.lines.begin() + span.header, content.lines.begin() + span.end);
  return save(path, content);
}

}  // namespace quorlin::ini
