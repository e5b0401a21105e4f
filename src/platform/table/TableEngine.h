#pragma once
// The ".edb" table-file engine. Every table is one SQLite file that keeps its
// field list and its records in insertion order; records are numbered 1…N in
// that order and purging renumbers them.
//
// As the program uses it: several tables may be open, each under its path or
// an alias; exactly one is current and every record operation acts on it, at
// its current record. Records are picked with condition routines, C++
// callables over the current record. Nothing here throws: every operation
// reports failure as a value, and with no current table (or no current
// record) reads give null values and writes give false.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/table/BigBuffer.h"
#include "platform/table/Value.h"

namespace quorlin::table {

struct FieldDef {
  QString name;
  int type = kText;  // kText (10), kInteger (3) or kLogical (7)
  int width = 0;     // GBK bytes, for text fields (0: no limit); ignored for the others
};

// One record as condition and value routines see it. Fields count from 1.
class Record {
 public:
  virtual ~Record() = default;
  virtual int fieldCount() const = 0;
  // A null value for a field number or name the table does not have.
  virtual const Value& field(int number) const = 0;
  virtual const Value& field(const QString& name) const = 0;
  // Lets a routine that names a field look its number up once per table
  // instead of once per record: the records of one open table share a key
  // that no other table has; 0 when the record cannot tell.
  virtual std::uint64_t layoutKey() const { return 0; }
  // 0 when there is no such field.
  virtual int fieldNumber(const QString& name) const {
    (void)name;
    return 0;
  }
};

using ConditionRoutine = std::function<bool(const Record&)>;
using ValueRoutine = std::function<Value(const Record&)>;

// A field of a record and what to put in it: a fixed value, or a value
// computed from the record (次数 + 1).
struct FieldAssignment {
  FieldAssignment(const QString& f, const Value& v) : field(f), value(v) {}
  FieldAssignment(const QString& f, ValueRoutine r) : field(f), routine(std::move(r)) {}
  QString field;
  Value value;
  ValueRoutine routine;
};

class TableEngine {
 public:
  TableEngine();
  ~TableEngine();
  TableEngine(const TableEngine&) = delete;
  TableEngine& operator=(const TableEngine&) = delete;

  // Creates a new, empty table file, readable and writable by its owner
  // only. ".edb" is added when the path lacks it. Scratch files that killed
  // writers of the engine left in the folder are removed, here and on opening.
  // False when something exists at the path already or it cannot be written,
  // and for a field list without fields, with an empty or repeated name or
  // an unknown type.
  static bool createTable(const QString& path, const std::vector<FieldDef>& fields);

  // Opens a table and makes it current at record 1. ".edb" is added when the
  // path lacks it. The table is known afterwards by its alias, or by the path
  // as given when there is none; opening under a name already in use closes
  // the earlier table of that name first. One file may be open under several
  // names: they share the records, each keeps its own current record.
  // False (and the current table unchanged) when the file is missing, is not
  // a table (garbage, empty, truncated, another SQLite database), holds
  // anything besides the tables an engine makes (views, triggers, other
  // tables or columns), tables that share their storage, or when any of its
  // records cannot be read: a damaged
  // table is never taken for an empty one. A table that cannot be written
  // where it stands (read-only media) opens for reading and its writes fail.
  // The records of a table closed earlier are kept and used again while
  // SQLite shows that no other connection has written its file since.
  bool openTable(const QString& path, const QString& alias = QString());
  // The same for a table from outside the program's banks (an import
  // source), which is opened only when SQLite's quick_check finds every page
  // of it sound, and is not held open once closed.
  bool openOutsideTable(const QString& path, const QString& alias = QString());
  // What is kept of a closed table is forgotten: before the program
  // replaces or overwrites the file itself.
  static void forgetKeptRecords(const QString& path);
  // Every kept connection ends: when the program ends.
  static void forgetAllKeptRecords();
  // Makes the table open under this alias (or path) current.
  bool selectTable(const QString& name);
  bool hasCurrentTable() const;
  // Closes the current table; afterwards no table is current.
  void closeTable();
  // Closes the table open under this name; the current table stays current
  // unless it was that one.
  bool closeTable(const QString& name);
  void closeAllTables();

  // A change of many records (replaceMatching, replaceAllRecords) is made
  // in memory at once and put into the file on a thread of its own; the
  // table can be read, closed and opened again meanwhile, and the next
  // write into any table waits for it: writes reach the files in the order
  // they were made, so that after a kill the files hold every change up to
  // some point and none after it. A write that fails is reported through the
  // reporter, from the message loop; the table's records are then read
  // again from the file once it is closed, and written from no more.
  // settle() waits for every such write and reports what failed; false
  // when one did.
  bool settle();
  void setWriteFailureReporter(std::function<void(const QString& tablePath)> report);

  // The current table.
  int recordCount() const;
  int fieldCount() const;
  QString fieldName(int number) const;      // empty when out of range
  int fieldNumber(const QString& name) const;  // 0 when there is none
  std::vector<FieldDef> fields() const;

  // The current record.
  Value readField(int number) const;
  Value readField(const QString& name) const;
  // Writes one field of the current record at once. Text longer than its
  // field is cut to the width at a character boundary; numbers are stored
  // in the field's kind.
  bool writeField(int number, const Value& value);
  bool writeField(const QString& name, const Value& value);

  // Cursor: record numbers count from 1; past the last record the number is
  // recordCount() + 1 and isPastLast() is true (also for an empty table).
  void goFirstRecord();
  void skipRecords(int count = 1);
  // False, and the cursor stays, for a number outside 1…recordCount().
  bool goToRecord(int number);
  int recordNumber() const;
  bool isPastLast() const;

  // From the current record, inclusive, to the first record that meets the
  // condition: true and positioned there; false and past the last record.
  bool findNextMatching(const ConditionRoutine& condition);
  // How many records meet the condition; the current record stays.
  int countMatching(const ConditionRoutine& condition) const;

  // Appends a record (values in field order, missing ones empty) and makes
  // it current.
  bool appendRecord(const std::vector<Value>& values);
  bool appendBlankRecord();
  // Rewrites the current record; fields given as nullopt (or beyond the
  // list) keep their values.
  bool modifyRecord(const std::vector<std::optional<Value>>& values);
  // Sets the fields in every record that meets the condition, in one
  // transaction; only records whose values change are written. The number
  // of records that met the condition, or -1 on failure (then nothing
  // changed).
  int replaceMatching(const ConditionRoutine& condition,
                      const std::vector<FieldAssignment>& assignments);

  // Marks the current record deleted. Marked records stay in the table,
  // numbered, found and counted like the others, until purgeDeleted.
  bool deleteRecords();
  // Marks every record that meets the condition; the number marked, -1 on failure.
  int deleteRecords(const ConditionRoutine& condition);
  bool isDeleted() const;
  // Removes the marked records in one transaction and renumbers the rest;
  // afterwards the current record is the first. The number removed, or -1.
  int purgeDeleted();
  // Empties the table in one transaction.
  bool removeAllRecords();
  // Replaces every record with these (values in field order) in one
  // transaction: a table saved whole is never left half-written. The
  // current record is the first afterwards.
  bool replaceAllRecords(const std::vector<std::vector<Value>>& records);
  // The same with the records one after another, `width` values each (a
  // record's fields beyond the table's left out, missing ones empty); false
  // for values that are no whole number of records. The values become the
  // table's records where they stand: a large table is never copied whole,
  // and its texts are kept as given (a caller repeating a text shares one
  // copy of it).
  bool replaceAllRecords(BigVector<Value> values, size_t width);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The program's one engine, shared by every window as the Parts describe.
TableEngine& tables();

}  // namespace quorlin::table
