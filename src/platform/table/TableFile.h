#pragma once
// The on-disk side of one ".edb" table: an SQLite file that carries a format
// marker, the field list and the records in insertion order. The engine
// keeps the records in memory and writes every change through this class.
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/table/BigBuffer.h"
#include "platform/table/TableEngine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quorlin::table {

class TableFile {
 public:
  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  // Writes a new table at path, never over an existing file.
  static bool create(const QString& path, const std::vector<FieldDef>& fields);
  // Null when the path is not a table of ours (never creates a file). With
  // checkWhole, also when SQLite's quick_check finds any page of it damaged.
  static std::unique_ptr<TableFile> open(const QString& path, bool checkWhole = false);

  const std::vector<FieldDef>& fields() const { return fields_; }
  // Opened for reading only (read-only media); every write fails.
  bool readOnly() const { return readOnly_; }
  // False when another connection has committed to the file since it was
  // opened here.
  bool unchangedByOthers();

  // The records in insertion order: their ids, deletion marks and values
  // (field count values per record, each already of its field's kind).
  // False when any of them cannot be read.
  bool load(std::vector<std::int64_t>& ids, std::vector<char>& deleted, BigVector<Value>& values);

  // The id of the new record.
  std::optional<std::int64_t> insert(const Value* values);
  // Adds `count` records, values given record after record, and appends
  // their ids; false when one cannot be written.
  bool insert(const Value* values, size_t count, std::vector<std::int64_t>& ids);
  // Sets the given fields (numbers from 1) of one record.
  bool update(std::int64_t id, const std::vector<int>& fieldNumbers, const Value* values);
  // Sets the same fields of many records, values given record after record
  // (or once for all of them).
  bool update(const std::vector<std::int64_t>& ids, const std::vector<int>& fieldNumbers, const Value* values,
              bool sameForAll = false);
  struct ChangedRecords;  // such a change on its way through SQL
  // Sets the fields to these values in every record where one of them
  // differs, in one statement; the number of records changed.
  std::optional<int> updateWhereDiffering(const std::vector<int>& fieldNumbers, const Value* values);
  bool markDeleted(std::int64_t id);
  bool removeDeleted();
  bool removeAll();

  bool begin();
  bool commit();
  void rollback();
  // Copies what the log holds into the file itself, as far as readers allow.
  void foldLog();

 private:
  TableFile() = default;
  bool scanUpdate(const ChangedRecords& changes, const std::vector<int>& fieldNumbers);
  sqlite3_stmt* statement(const QByteArray& sql);
  sqlite3_stmt* updateStatement(const std::vector<int>& fieldNumbers);
  sqlite3_stmt* insertStatement(int records);
  bool bindValue(sqlite3_stmt* st, int column, const Value& value);
  bool bindKeptValue(sqlite3_stmt* st, int column, const Value& value);
  bool exec(const char* sql);
  std::int64_t dataVersion();
  std::optional<int> recordCount();  // at most this many records

  sqlite3* db_ = nullptr;
  std::vector<FieldDef> fields_;
  bool readOnly_ = false;
  std::int64_t dataVersion_ = -1;
  std::vector<std::pair<QByteArray, sqlite3_stmt*>> statements_;
  // What the SQL functions of scanUpdate read, only while its statement runs.
  const ChangedRecords* changing_ = nullptr;
  bool scanFunctions_ = false;
  std::vector<std::pair<int, sqlite3_stmt*>> insertStatements_;  // by records a statement, kept in statements_
};

// The value as its field keeps it: text cut to the width, numbers whole,
// logicals true or false.
Value fitToField(const FieldDef& field, const Value& value);
// The same where the value stands: a value already of its field's kind is
// left as it is unless its text is too long.
void fitInPlace(const FieldDef& field, Value& value);

// Lets the records (values record after record, each of its field's kind)
// share one copy of each repeated text, as records read from a file do.
void shareRepeatedTexts(const std::vector<FieldDef>& fields, BigVector<Value>& values);

}  // namespace quorlin::table
