#include "platform/table/TableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringView>
#include <QSet>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "platform/table/TableScratch.h"
#include "platform/table/TableStamp.h"
#include "platform/text/Gbk.h"

namespace quorlin::table {
namespace {

// "QRLN" in the SQLite header's application id, and a marker row inside:
// together they tell our tables from any other SQLite database.
constexpr std::uint32_t kApplicationId = 0x51524C4E;
constexpr char kMarker[] = "quorlin-edb";
constexpr int kFormatVersion = 1;
constexpr int kHeaderSize = 100;

bool validType(int type) { return type == kText || type == kInteger || type == kLogical; }

bool validFieldList(const std::vector<FieldDef>& fields) {
  if (fields.empty()) return false;
  QSet<QString> names;
  for (const FieldDef& f : fields) {
    if (f.name.isEmpty() || !validType(f.type) || names.contains(f.name)) return false;
    names.insert(f.name);
  }
  return true;
}

QByteArray columnName(int number) { return "f" + QByteArray::number(number); }

std::uint32_t bigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// The file starts as an SQLite database of ours and is not shorter than its
// header says (a truncated copy is refused before SQLite reads it).
bool headerLooksRight(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray header = f.read(kHeaderSize);
  if (header.size() < kHeaderSize || !header.startsWith(QByteArray("SQLite format 3\0", 16))) return false;
  const auto* h = reinterpret_cast<const unsigned char*>(header.constData());
  if (bigEndian(h + 68, 4) != kApplicationId) return false;
  std::uint32_t pageSize = bigEndian(h + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  const std::uint32_t pages = bigEndian(h + 28, 4);
  const bool pagesValid = pages != 0 && bigEndian(h + 24, 4) == bigEndian(h + 92, 4);
  // Pages still in a write-ahead log may lie beyond the end of the file.
  if (pagesValid && !QFileInfo::exists(path + QStringLiteral("-wal")) &&
      f.size() < static_cast<qint64>(pages) * pageSize)
    return false;
  return true;
}

struct Statement {
  sqlite3_stmt* st = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
  ~Statement() { sqlite3_finalize(st); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

bool execOn(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The statements that make a table's layout; a file is ours only when its
// schema holds exactly these.
constexpr char kFormatTableSql[] = "CREATE TABLE edb_format(marker TEXT NOT NULL, version INTEGER NOT NULL)";
constexpr char kFieldsTableSql[] =
    "CREATE TABLE edb_fields(number INTEGER PRIMARY KEY, name TEXT NOT NULL, type INTEGER NOT NULL, width INTEGER NOT NULL)";

QByteArray recordsTableSql(const std::vector<FieldDef>& fields) {
  QByteArray records = "CREATE TABLE edb_records(id INTEGER PRIMARY KEY, deleted INTEGER NOT NULL DEFAULT 0";
  for (size_t i = 0; i < fields.size(); ++i) {
    records += ", " + columnName(static_cast<int>(i) + 1);
    records += fields[i].type == kText ? " TEXT NOT NULL DEFAULT ''" : " INTEGER NOT NULL DEFAULT 0";
  }
  return records + ")";
}

bool writeSchema(sqlite3* db, const std::vector<FieldDef>& fields) {
  QByteArray pragmas = "PRAGMA encoding='UTF-16le'; PRAGMA application_id=" + QByteArray::number(kApplicationId) +
                       "; PRAGMA user_version=" + QByteArray::number(kFormatVersion) + "; PRAGMA journal_mode=WAL;";
  if (!execOn(db, pragmas.constData())) return false;
  if (!execOn(db, "BEGIN")) return false;
  bool ok = execOn(db, kFormatTableSql) && execOn(db, kFieldsTableSql) &&
            execOn(db, recordsTableSql(fields).constData());
  if (ok) {
    Statement marker(db, "INSERT INTO edb_format VALUES(?, ?)");
    sqlite3_bind_text(marker.st, 1, kMarker, -1, SQLITE_STATIC);
    sqlite3_bind_int(marker.st, 2, kFormatVersion);
    ok = sqlite3_step(marker.st) == SQLITE_DONE;
  }
  Statement field(db, "INSERT INTO edb_fields VALUES(?, ?, ?, ?)");
  for (size_t i = 0; ok && i < fields.size(); ++i) {
    const QString& name = fields[i].name;
    sqlite3_bind_int(field.st, 1, static_cast<int>(i) + 1);
    sqlite3_bind_text16(field.st, 2, name.utf16(), static_cast<int>(name.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_int(field.st, 3, fields[i].type);
    sqlite3_bind_int(field.st, 4, fields[i].type == kText ? fields[i].width : 0);
    ok = sqlite3_step(field.st) == SQLITE_DONE;
    sqlite3_reset(field.st);
  }
  return execOn(db, ok ? "COMMIT" : "ROLLBACK") && ok;
}

// Most text fields repeat (course, chapter, type, level, who added it):
// records share one copy of each repeated text, which makes loading a big
// table much cheaper. A field whose texts turn out mostly different is left
// alone after a first sample.
class TextSharing {
 public:
  QString take(const QChar* text, qsizetype size) {
    if (!active_) return QString(text, size);
    ++tries_;
    const auto found = seen_.constFind(QStringView(text, size));
    if (found != seen_.cend()) {
      ++hits_;
      return *found;
    }
    QString copy(text, size);
    if (tries_ == kSample && hits_ * 2 < tries_) {
      active_ = false;
      seen_.clear();
    } else if (seen_.size() < kMaxTexts) {
      seen_.insert(QStringView(copy), copy);  // the key looks into the kept copy
    }
    return copy;
  }
  bool active() const { return active_; }
  // The same for a text already made: the kept copy when there is one.
  QString share(const QString& text) {
    if (!active_) return text;
    ++tries_;
    const auto found = seen_.constFind(QStringView(text));
    if (found != seen_.cend()) {
      ++hits_;
      return *found;
    }
    if (tries_ == kSample && hits_ * 2 < tries_) {
      active_ = false;
      seen_.clear();
    } else if (seen_.size() < kMaxTexts) {
      seen_.insert(QStringView(text), text);
    }
    return text;
  }

 private:
  static constexpr int kSample = 1000;
  static constexpr qsizetype kMaxTexts = 50000;
  QHash<QStringView, QString> seen_;
  int tries_ = 0;
  int hits_ = 0;
  bool active_ = true;
};

QString columnText(sqlite3_stmt* st, int column) {
  const void* p = sqlite3_column_text16(st, column);
  const int bytes = sqlite3_column_bytes16(st, column);
  if (!p || bytes <= 0) return QString();
  return QString(reinterpret_cast<const QChar*>(p), bytes / 2);
}

// Nothing in the file but the three tables an engine makes: no view, no
// trigger, no index, no other table or column that a crafted file could use
// to run code or hang a reader.
bool onlyOurTables(sqlite3* db) {
  Statement schema(db, "SELECT type, name, sql, rootpage FROM sqlite_schema");
  if (!schema.st) return false;
  int found = 0;
  // Each table keeps its records in storage of its own: a crafted file whose
  // tables share a root would show one table's rows as another's, and take
  // writes into both.
  QSet<std::int64_t> roots;
  int rc;
  while ((rc = sqlite3_step(schema.st)) == SQLITE_ROW) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema.st, 0));
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(schema.st, 1));
    if (!type || !name || qstrcmp(type, "table") != 0) return false;
    const std::int64_t root = sqlite3_column_int64(schema.st, 3);
    if (root < 2 || roots.contains(root)) return false;
    roots.insert(root);
    if (qstrcmp(name, "edb_format") == 0) {
      found |= 1;
    } else if (qstrcmp(name, "edb_fields") == 0) {
      found |= 2;
    } else if (qstrcmp(name, "edb_records") == 0) {
      found |= 4;
    } else {
      return false;
    }
  }
  return rc == SQLITE_DONE && found == 7;
}

// SQLite's own look at every page of the file, short of the indexes' contents.
bool passesQuickCheck(sqlite3* db) {
  Statement check(db, "PRAGMA quick_check(1)");
  if (!check.st || sqlite3_step(check.st) != SQLITE_ROW) return false;
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.st, 0));
  return verdict && qstrcmp(verdict, "ok") == 0 && sqlite3_step(check.st) == SQLITE_DONE;
}

bool tableSqlIs(sqlite3* db, const char* table, const QByteArray& expected) {
  Statement st(db, "SELECT sql FROM sqlite_schema WHERE name = ?");
  if (!st.st) return false;
  sqlite3_bind_text(st.st, 1, table, -1, SQLITE_STATIC);
  if (sqlite3_step(st.st) != SQLITE_ROW) return false;
  const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(st.st, 0));
  return sql && expected == sql;
}

// The field list as stored, and that the tables are exactly as an engine
// makes them for it.
bool readLayout(sqlite3* db, std::vector<FieldDef>& fields) {
  if (!onlyOurTables(db) || !tableSqlIs(db, "edb_format", kFormatTableSql) ||
      !tableSqlIs(db, "edb_fields", kFieldsTableSql))
    return false;
  {
    Statement marker(db, "SELECT marker, version FROM edb_format");
    if (!marker.st || sqlite3_step(marker.st) != SQLITE_ROW) return false;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(marker.st, 0));
    if (!text || qstrcmp(text, kMarker) != 0 || sqlite3_column_int(marker.st, 1) != kFormatVersion) return false;
  }
  {
    Statement list(db, "SELECT number, name, type, width FROM edb_fields ORDER BY number");
    if (!list.st) return false;
    int rc;
    while ((rc = sqlite3_step(list.st)) == SQLITE_ROW) {
      if (sqlite3_column_int64(list.st, 0) != static_cast<std::int64_t>(fields.size()) + 1) return false;
      fields.push_back({columnText(list.st, 1), sqlite3_column_int(list.st, 2), sqlite3_column_int(list.st, 3)});
    }
    if (rc != SQLITE_DONE || !validFieldList(fields)) return false;
  }
  return tableSqlIs(db, "edb_records", recordsTableSql(fields));
}

bool writable(const QFileInfo& file) {
  return ::access(QFile::encodeName(file.absoluteFilePath()).constData(), W_OK) == 0 &&
         ::access(QFile::encodeName(file.absolutePath()).constData(), W_OK) == 0;
}

// A URI that names the file whatever characters its path holds.
QByteArray fileUri(const QString& path, const char* query) {
  return "file:" + QFile::encodeName(path).toPercentEncoding("/") + "?" + query;
}

}  // namespace

void shareRepeatedTexts(const std::vector<FieldDef>& fields, BigVector<Value>& values) {
  const size_t width = fields.size();
  for (size_t i = 0; i < width; ++i) {
    if (fields[i].type != kText) continue;
    TextSharing sharing;
    for (size_t v = i; v < values.size() && sharing.active(); v += width)
      values[v] = Value(sharing.share(values[v].toText()));
  }
}

Value fitToField(const FieldDef& field, const Value& value) {
  switch (field.type) {
    case kInteger: return Value(value.toInteger());
    case kLogical: return Value(value.toBool());
    default: break;
  }
  QString text = value.toText();
  if (field.width > 0) text = text::cutToGbkBytes(text, field.width);
  return Value(text);
}

void fitInPlace(const FieldDef& field, Value& value) {
  const Value::Kind kind = field.type == kInteger   ? Value::Kind::Integer
                           : field.type == kLogical ? Value::Kind::Logical
                                                    : Value::Kind::Text;
  if (value.kind() != kind) {
    value = fitToField(field, value);
    return;
  }
  if (kind != Value::Kind::Text || field.width <= 0) return;
  // Read where it stands: most texts fit, and a copy of each would cost more.
  // The size is held in the value; whether the characters are all ASCII is
  // read from them at most once, however often the text is copied.
  const QStringView text = value.textView();
  if (text.size() <= field.width && value.isAscii()) return;
  QString cut = text::cutToGbkBytes(value.toText(), field.width);
  if (cut.size() != text.size()) value = Value(std::move(cut));
}

TableFile::~TableFile() {
  for (auto& s : statements_) sqlite3_finalize(s.second);
  if (db_) sqlite3_close_v2(db_);
}

bool TableFile::create(const QString& path, const std::vector<FieldDef>& fields) {
  if (!validFieldList(fields)) return false;
  const QFileInfo target(path);
  if (target.exists() || target.isSymLink() || !QFileInfo(target.absolutePath()).isDir()) return false;
  // Built beside the target and linked into place, so the name appears only
  // as a whole table and never replaces a file that turned up meanwhile.
  sweepScratchFiles(target.absolutePath());
  ScratchFile scratch(target.absolutePath());
  if (!scratch.made()) return false;
  const QByteArray& scratchName = scratch.name();
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(scratchName.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK;
  ok = ok && writeSchema(db, fields);
  ok = sqlite3_close(db) == SQLITE_OK && ok;
  if (!ok) return false;
  const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
  if (::link(scratchName.constData(), targetName.constData()) == 0) return true;
  if (errno == EEXIST) return false;
  // A file system without hard links: move it in if the name is still free.
  if (QFileInfo::exists(path)) return false;
  return ::rename(scratchName.constData(), targetName.constData()) == 0;
}

std::unique_ptr<TableFile> TableFile::open(const QString& path, bool checkWhole) {
  const QFileInfo info(path);
  if (!info.isFile() || !headerLooksRight(path)) return nullptr;
  std::unique_ptr<TableFile> file(new TableFile);
  const QString absolute = info.absoluteFilePath();
  int rc;
  if (writable(info)) {
    rc = sqlite3_open_v2(QFile::encodeName(absolute).constData(), &file->db_,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  } else {
    // A table on read-only media (a CD, a read-only share) is read as it
    // stands: write-ahead logging could not make its index file beside it.
    // A log left with the table still holds records, and is read through it.
    file->readOnly_ = true;
    const bool logged = fileState(absolute + QStringLiteral("-wal")).size > 0;
    rc = sqlite3_open_v2(fileUri(absolute, logged ? "mode=ro" : "immutable=1").constData(), &file->db_,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  if (rc != SQLITE_OK) return nullptr;
  // Whatever the file holds, it cannot run code or corrupt itself through us.
  sqlite3_db_config(file->db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(file->db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_busy_timeout(file->db_, 2000);
  if (!file->readOnly_) {
    // WAL with synchronous=NORMAL: every commit is atomic and cheap; a power
    // cut may lose the last commits but never leaves a half-written table.
    file->exec("PRAGMA journal_mode=WAL");
    if (!file->exec("PRAGMA synchronous=NORMAL")) return nullptr;
  }
  if (!readLayout(file->db_, file->fields_)) return nullptr;
  if (checkWhole && !passesQuickCheck(file->db_)) return nullptr;
  file->dataVersion_ = file->dataVersion();
  return file;
}

std::int64_t TableFile::dataVersion() {
  sqlite3_stmt* st = statement("PRAGMA data_version");
  if (!st || sqlite3_step(st) != SQLITE_ROW) {
    if (st) sqlite3_reset(st);
    return -1;
  }
  const std::int64_t v = sqlite3_column_int64(st, 0);
  sqlite3_reset(st);
  return v;
}

// An upper bound, cheap to get: ids only grow.
std::optional<int> TableFile::recordCount() {
  Statement st(db_, "SELECT max(id) FROM edb_records");
  if (!st.st || sqlite3_step(st.st) != SQLITE_ROW) return std::nullopt;
  const std::int64_t last = sqlite3_column_int64(st.st, 0);
  if (last < 0 || last > 50000000) return std::nullopt;
  return static_cast<int>(last);
}

bool TableFile::unchangedByOthers() { return dataVersion_ >= 0 && dataVersion() == dataVersion_; }

bool TableFile::exec(const char* sql) { return execOn(db_, sql); }

sqlite3_stmt* TableFile::statement(const QByteArray& sql) {
  for (auto& s : statements_)
    if (s.first == sql) return s.second;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(db_, sql.constData(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return nullptr;
  }
  statements_.emplace_back(sql, st);
  return st;
}

bool TableFile::bindValue(sqlite3_stmt* st, int column, const Value& value) {
  if (value.kind() == Value::Kind::Text) {
    static const char16_t empty = 0;
    const QStringView text = value.textView();
    const void* characters = text.isEmpty() ? static_cast<const void*>(&empty) : text.data();
    return sqlite3_bind_text16(st, column, characters, static_cast<int>(text.size() * 2), SQLITE_TRANSIENT) ==
           SQLITE_OK;
  }
  return sqlite3_bind_int64(st, column, value.toInteger()) == SQLITE_OK;
}

// The values outlive the statement's step: SQLite reads texts in place.
bool TableFile::bindKeptValue(sqlite3_stmt* st, int column, const Value& value) {
  if (value.kind() != Value::Kind::Text) return bindValue(st, column, value);
  const QStringView text = value.textView();
  static const char16_t empty = 0;
  const void* characters = text.isEmpty() ? static_cast<const void*>(&empty) : text.data();
  return sqlite3_bind_text16(st, column, characters, static_cast<int>(text.size() * 2), SQLITE_STATIC) == SQLITE_OK;
}

namespace {
bool stepDone(sqlite3_stmt* st) {
  const bool ok = sqlite3_step(st) == SQLITE_DONE;
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return ok;
}
}  // namespace

bool TableFile::load(std::vector<std::int64_t>& ids, std::vector<char>& deleted, BigVector<Value>& values) {
  const int count = static_cast<int>(fields_.size());
  QByteArray sql = "SELECT id, deleted";
  for (int i = 1; i <= count; ++i) sql += ", " + columnName(i);
  sql += " FROM edb_records ORDER BY id";
  Statement st(db_, sql.constData());
  if (!st.st) return false;
  ids.clear();
  deleted.clear();
  values.clear();
  if (const std::optional<int> stored = recordCount()) {
    ids.reserve(*stored);
    deleted.reserve(*stored);
    values.reserve(static_cast<size_t>(*stored) * count);
  }
  std::vector<TextSharing> sharing(fields_.size());
  int rc;
  while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
    ids.push_back(sqlite3_column_int64(st.st, 0));
    deleted.push_back(sqlite3_column_int(st.st, 1) != 0 ? 1 : 0);
    for (int i = 0; i < count; ++i) {
      switch (fields_[i].type) {
        case kText: {
          const auto* text = static_cast<const QChar*>(sqlite3_column_text16(st.st, i + 2));
          const int bytes = sqlite3_column_bytes16(st.st, i + 2);
          values.emplace_back(text && bytes > 0 ? sharing[i].take(text, bytes / 2) : QString());
          break;
        }
        case kLogical: values.emplace_back(sqlite3_column_int64(st.st, i + 2) != 0); break;
        default: values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(st.st, i + 2))); break;
      }
    }
  }
  return rc == SQLITE_DONE;
}

sqlite3_stmt* TableFile::insertStatement(int records) {
  for (const auto& [n, st] : insertStatements_)
    if (n == records) return st;
  const int count = static_cast<int>(fields_.size());
  QByteArray sql = "INSERT INTO edb_records(";
  for (int i = 1; i <= count; ++i) sql += (i > 1 ? ", " : "") + columnName(i);
  sql += ") VALUES";
  QByteArray row = "(";
  for (int i = 1; i <= count; ++i) row += i > 1 ? ", ?" : "?";
  row += ")";
  for (int r = 0; r < records; ++r) sql += (r > 0 ? ", " : "") + row;
  sqlite3_stmt* st = statement(sql);
  if (st) insertStatements_.emplace_back(records, st);
  return st;
}

std::optional<std::int64_t> TableFile::insert(const Value* values) {
  std::vector<std::int64_t> ids;
  if (!insert(values, 1, ids)) return std::nullopt;
  return ids.front();
}

bool TableFile::insert(const Value* values, size_t count, std::vector<std::int64_t>& ids) {
  // Many records a statement: the cost of a statement outweighs that of a
  // short record. The records of one statement take consecutive ids.
  constexpr size_t kPerStatement = 64;
  const size_t width = fields_.size();
  for (size_t done = 0; done < count;) {
    const size_t records = count - done >= kPerStatement ? kPerStatement : 1;
    sqlite3_stmt* st = insertStatement(static_cast<int>(records));
    if (!st) return false;
    const Value* row = values + done * width;
    for (size_t i = 0; i < records * width; ++i)
      if (!bindKeptValue(st, static_cast<int>(i) + 1, row[i])) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return false;
      }
    if (!stepDone(st)) return false;
    const std::int64_t last = sqlite3_last_insert_rowid(db_);
    for (size_t r = records; r > 0; --r) ids.push_back(last - static_cast<std::int64_t>(r) + 1);
    done += records;
  }
  return true;
}

sqlite3_stmt* TableFile::updateStatement(const std::vector<int>& fieldNumbers) {
  QByteArray sql = "UPDATE edb_records SET ";
  for (size_t i = 0; i < fieldNumbers.size(); ++i) sql += (i > 0 ? ", " : "") + columnName(fieldNumbers[i]) + " = ?";
  sql += " WHERE id = ?";
  return statement(sql);
}

bool TableFile::update(std::int64_t id, const std::vector<int>& fieldNumbers, const Value* values) {
  if (fieldNumbers.empty()) return true;
  return update(std::vector<std::int64_t>{id}, fieldNumbers, values);
}

// The records one many-record update changes, as the SQL functions of
// scanUpdate see them: ids ascending, values record after record (or once).
struct TableFile::ChangedRecords {
  const std::vector<std::int64_t>& ids;
  const Value* values;
  int width;
  bool sameForAll;
};

namespace {

// A statement changing many records inside our own transaction: should it
// fail, the whole transaction goes, so SQLite keeps no journal of its own
// for undoing just the statement (which costs a copy of every page it
// changes).
constexpr char kBulkUpdate[] = "UPDATE OR ROLLBACK edb_records SET ";

const TableFile::ChangedRecords* changedRecordsOf(sqlite3_context* ctx) {
  return *static_cast<const TableFile::ChangedRecords* const*>(sqlite3_user_data(ctx));
}

// The id's place among the changed records, -1 when it is none of them.
long changedIndex(const TableFile::ChangedRecords* c, std::int64_t id) {
  if (!c) return -1;
  const auto at = std::lower_bound(c->ids.begin(), c->ids.end(), id);
  return at != c->ids.end() && *at == id ? static_cast<long>(at - c->ids.begin()) : -1;
}

// edb_changed(id): whether the record is one to change.
void changedFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, changedIndex(changedRecordsOf(ctx), sqlite3_value_int64(argv[0])) >= 0);
}

// edb_new(id, k): the record's new value of the k-th field changed.
void newValueFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const TableFile::ChangedRecords* c = changedRecordsOf(ctx);
  const long index = changedIndex(c, sqlite3_value_int64(argv[0]));
  const int k = sqlite3_value_int(argv[1]);
  if (index < 0 || k < 0 || k >= c->width) {
    sqlite3_result_error(ctx, "not a changed record", -1);
    return;
  }
  const Value& v = c->values[(c->sameForAll ? 0 : static_cast<size_t>(index) * c->width) + k];
  if (v.kind() == Value::Kind::Text) {
    const QString text = v.toText();
    sqlite3_result_text16(ctx, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
  } else {
    sqlite3_result_int64(ctx, v.toInteger());
  }
}

}  // namespace

bool TableFile::scanUpdate(const ChangedRecords& changes, const std::vector<int>& fieldNumbers) {
  if (!scanFunctions_) {
    // Direct-only: the file's own schema can never call them.
    const int flags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    scanFunctions_ =
        sqlite3_create_function_v2(db_, "edb_changed", 1, flags, &changing_, changedFunction, nullptr, nullptr,
                                   nullptr) == SQLITE_OK &&
        sqlite3_create_function_v2(db_, "edb_new", 2, flags, &changing_, newValueFunction, nullptr, nullptr,
                                   nullptr) == SQLITE_OK;
    if (!scanFunctions_) return false;
  }
  QByteArray sql = kBulkUpdate;
  for (size_t i = 0; i < fieldNumbers.size(); ++i)
    sql += (i > 0 ? ", " : "") + columnName(fieldNumbers[i]) + " = edb_new(id, " +
           QByteArray::number(static_cast<int>(i)) + ")";
  sqlite3_stmt* st = statement(sql + " WHERE edb_changed(id)");
  if (!st) return false;
  changing_ = &changes;
  const bool ok = stepDone(st) && sqlite3_changes(db_) == static_cast<int>(changes.ids.size());
  changing_ = nullptr;
  return ok;
}

bool TableFile::update(const std::vector<std::int64_t>& ids, const std::vector<int>& fieldNumbers,
                       const Value* values, bool sameForAll) {
  if (fieldNumbers.empty() || ids.empty()) return true;
  // A change reaching a good share of the records is one pass over the
  // table: a statement and a lookup per record cost more than reading the
  // records passed over.
  const std::optional<int> upTo = ids.size() >= 8 ? recordCount() : std::nullopt;
  if (upTo && ids.size() * 8 >= static_cast<size_t>(*upTo) &&
      std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) == ids.end())
    return scanUpdate({ids, values, static_cast<int>(fieldNumbers.size()), sameForAll}, fieldNumbers);
  sqlite3_stmt* st = updateStatement(fieldNumbers);
  if (!st) return false;
  const int width = static_cast<int>(fieldNumbers.size());
  for (size_t r = 0; r < ids.size(); ++r) {
    const Value* row = sameForAll ? values : values + r * width;
    for (int i = 0; i < width; ++i) bindValue(st, i + 1, row[i]);
    sqlite3_bind_int64(st, width + 1, ids[r]);
    if (!stepDone(st) || sqlite3_changes(db_) != 1) return false;
  }
  return true;
}

std::optional<int> TableFile::updateWhereDiffering(const std::vector<int>& fieldNumbers, const Value* values) {
  if (fieldNumbers.empty()) return 0;
  QByteArray sql = kBulkUpdate;
  QByteArray where = " WHERE NOT (";
  for (size_t i = 0; i < fieldNumbers.size(); ++i) {
    const QByteArray column = columnName(fieldNumbers[i]);
    const QByteArray parameter = "?" + QByteArray::number(static_cast<int>(i) + 1);
    sql += (i > 0 ? ", " : "") + column + " = " + parameter;
    where += (i > 0 ? " AND " : "") + column + " IS " + parameter;
  }
  sqlite3_stmt* st = statement(sql + where + ")");
  if (!st) return std::nullopt;
  for (size_t i = 0; i < fieldNumbers.size(); ++i) bindValue(st, static_cast<int>(i) + 1, values[i]);
  if (!stepDone(st)) return std::nullopt;
  return sqlite3_changes(db_);
}

bool TableFile::markDeleted(std::int64_t id) {
  sqlite3_stmt* st = statement("UPDATE edb_records SET deleted = 1 WHERE id = ?");
  if (!st) return false;
  sqlite3_bind_int64(st, 1, id);
  return stepDone(st) && sqlite3_changes(db_) == 1;
}

bool TableFile::removeDeleted() {
  sqlite3_stmt* st = statement("DELETE FROM edb_records WHERE deleted <> 0");
  return st && stepDone(st);
}

bool TableFile::removeAll() {
  sqlite3_stmt* st = statement("DELETE FROM edb_records");
  return st && stepDone(st);
}

bool TableFile::begin() { return exec("BEGIN IMMEDIATE"); }

bool TableFile::commit() {
  if (exec("COMMIT")) return true;
  rollback();
  return false;
}

void TableFile::foldLog() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }

void TableFile::rollback() {
  if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
}

}  // namespace quorlin::table
