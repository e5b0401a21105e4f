/*
 * Tests the table engine that `tables()` returns: creating tables from field lists, opening them
 * under names, moving the cursor, reading and writing fields in their kinds and widths, and
 * appending, changing, deleting and purging records, each checked in memory and, where it matters,
 * in the file. `TableEngineTest` gives each test its own folder and closes every table afterwards,
 * so no test sees another's open tables. `RefusedWrites` puts an SQLite trigger into the engine's
 * next connection to one file, so a chosen update or insert fails part-way. With that trigger in
 * place, the tests check that a failed replace leaves nothing changed. The `Conditions` test runs
 * the condition and value routines against a hand-built `Record`, with no table behind it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include "bank/BankLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "support/TestFolders.h"

using namespace quorlin;
using namespace quorlin::table;

namespace {

// Makes the engine's own connection to one file refuse some writes, as a
// failing disk would, through a temporary trigger: it lives in that
// connection only, so the file stays a table the engine accepts.
class RefusedWrites {
 public:
  // Stores the resolved path and the SQL in the shared statics, then registers `install` with
  // SQLite, so connections opened after this point run it. The table file must already exist to
  // resolve. A second live instance would overwrite the path and SQL of the first.
  RefusedWrites(const QString& table, const char* trigger) {
    file() = QFileInfo(table + QStringLiteral(".edb")).canonicalFilePath().toUtf8();
    sql() = trigger;
    // The cast only matches the signature `sqlite3_auto_extension` declares. Connections opened
    // before this line get no trigger, which is why every test that uses this class closes its
    // tables first and then opens them again.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install));
  }
  // Unregistering stops new connections from getting the trigger. A connection that already ran it
  // keeps it, since a TEMP trigger lasts as long as its connection.
  ~RefusedWrites() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install)); }

 private:
  // Function-local statics carry the path and SQL to `install`, which SQLite calls as a plain
  // function with no user data of this object.
  static QByteArray& file() {
    static QByteArray f;
    return f;
  }
  static QByteArray& sql() {
    static QByteArray s;
    return s;
  }
  // Called for every connection opened while registered. Only the connection whose main database
  // is that exact file runs the trigger SQL. Its result is ignored, and `SQLITE_OK` is returned so
  // no opening fails because of this hook.
  static int install(sqlite3* db, const char**, const void*) {
    const char* name = sqlite3_db_filename(db, "main");
    if (name && file() == name) sqlite3_exec(db, sql().constData(), nullptr, nullptr, nullptr);
    return SQLITE_OK;
  }
};

// All tests below share the engine that `tables()` returns. `TearDown` closing everything keeps
// one test's open tables, names and current table from reaching the next.
class TableEngineTest : public ::testing::Test {
 protected:
  void TearDown() override { tables().closeAllTables(); }

  // A table of three fields, 名称 (text 8), 数量 (integer), 标记 (logical).
  QString smallTable(const QString& name = QStringLiteral("小表")) {
    // The path is returned without the ".edb" suffix. `createTable` adds it and `openTable`
    // accepts either form.
    const QString path = folder_.makeFolder(QStringLiteral("t")) + QLatin1Char('/') + name;
    // `EXPECT` rather than `ASSERT`, because gtest's fatal assertions can only be used in
    // functions returning void.
    EXPECT_TRUE(TableEngine::createTable(
        path, {{QStringLiteral("名称"), kText, 8}, {QStringLiteral("数量"), kInteger, 0},
               {QStringLiteral("标记"), kLogical, 0}}));
    return path;
  }

  // The table at path, opened and filled with records (名称, 数量).
  QString filledTable(const std::vector<std::pair<QString, int>>& records) {
    // The table is left open and current, with the cursor on the last appended record, for the
    // caller to test from there.
    const QString path = smallTable();
    EXPECT_TRUE(tables().openTable(path));
    for (const auto& r : records) EXPECT_TRUE(tables().appendRecord({r.first, r.second}));
    return path;
  }

  // 名称 of every record, in record order, without moving the cursor.
  static QStringList names() {
    // `at` can be past the last record (`recordCount()+1`), where `goToRecord` fails. Skipping by
    // more than the count puts the cursor back past the last. For example, with three records and
    // `at` = 4, `goToRecord(4)` fails and `skipRecords(4)` ends past the last.
    const int at = tables().recordNumber();
    QStringList out;
    for (int n = 1; n <= tables().recordCount(); ++n) {
      tables().goToRecord(n);
      out << tables().readField(1).toText();
    }
    if (!tables().goToRecord(at)) tables().skipRecords(tables().recordCount() + 1);
    return out;
  }

  testsupport::ProgramFolderFixture folder_;
};

// Creating twice must fail whether the second call names the file with or without its suffix. The
// existing file must keep its three fields.
TEST_F(TableEngineTest, CreateAddsTheSuffixAndNeverReplacesAFile) {
  const QString path = smallTable(QStringLiteral("用户"));
  EXPECT_TRUE(QFileInfo(path + QStringLiteral(".edb")).isFile());
  EXPECT_FALSE(TableEngine::createTable(path, {{QStringLiteral("a"), kText, 4}}));
  EXPECT_FALSE(TableEngine::createTable(path + QStringLiteral(".edb"), {{QStringLiteral("a"), kText, 4}}));
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(tables().fieldCount(), 3);  // the first table, untouched
  // Nothing is left beside it but the table itself, once the connection
  // kept with its records has ended.
  tables().closeAllTables();
  TableEngine::forgetKeptRecords(path);
  // `Hidden` is included so that any journal or lock file beside the table would also show up in
  // the list.
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("用户.edb")});
}

// Each refused list must leave no file behind. The last call fails because the folder does not
// exist.
TEST_F(TableEngineTest, CreateRefusesUnusableFieldLists) {
  const QString dir = folder_.makeFolder(QStringLiteral("c"));
  struct Case {
    const char* what;
    std::vector<FieldDef> fields;
  };
  const std::vector<Case> cases = {
      {"no fields", {}},
      {"empty name", {{QString(), kText, 4}}},
      {"unknown type", {{QStringLiteral("a"), 5, 4}}},
      {"same name twice", {{QStringLiteral("a"), kText, 4}, {QStringLiteral("a"), kInteger, 0}}},
  };
  for (const Case& c : cases) {
    // The same target path is reused for every case. This only works because no failing case
    // leaves a file there.
    EXPECT_FALSE(TableEngine::createTable(dir + QStringLiteral("/x"), c.fields)) << c.what;
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/x.edb"))) << c.what;
  }
  EXPECT_FALSE(TableEngine::createTable(dir + QStringLiteral("/no/such/folder/x"), {{QStringLiteral("a"), kText, 4}}));
}

// The 13-field question layout comes from `bank::questionTableFields()`. The appended record gives
// one value per field, in layout order.
TEST_F(TableEngineTest, KeepsTheFieldListAndRecordsAcrossOpenings) {
  const QString path = folder_.makeFolder(QStringLiteral("bank")) + QStringLiteral("/数学");
  ASSERT_TRUE(TableEngine::createTable(path, bank::questionTableFields()));
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(tables().recordCount(), 0);
  ASSERT_TRUE(tables().appendRecord({"代数", "第一章", "第一节", "集合", "1.doc", "选择题", "高一", 2, "张老师",
                                     "课本", 0, "下列集合中", true}));
  tables().closeTable();
  EXPECT_FALSE(tables().hasCurrentTable());

  // Reopened through the name with its suffix, which must reach the same table.
  ASSERT_TRUE(tables().openTable(path + QStringLiteral(".edb")));
  const std::vector<FieldDef>& expected = bank::questionTableFields();
  ASSERT_EQ(tables().fieldCount(), 13);
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(tables().fieldName(i + 1), expected[i].name);
    EXPECT_EQ(tables().fieldNumber(expected[i].name), i + 1);
    EXPECT_EQ(tables().fields()[i].type, expected[i].type);
    // Text fields keep their declared width; other kinds read back width 0 whatever the layout
    // says.
    EXPECT_EQ(tables().fields()[i].width, expected[i].type == kText ? expected[i].width : 0);
  }
  // Field numbers run from 1 to `fieldCount()`. 0 and 14 are outside and give an empty name; an
  // unknown name gives number 0.
  EXPECT_EQ(tables().fieldName(0), QString());
  EXPECT_EQ(tables().fieldName(14), QString());
  EXPECT_EQ(tables().fieldNumber(QStringLiteral("无此字段")), 0);
  ASSERT_EQ(tables().recordCount(), 1);
  // A freshly opened table with records starts on record 1.
  EXPECT_EQ(tables().recordNumber(), 1);
  EXPECT_EQ(tables().readField(QStringLiteral("预览")).toText(), QStringLiteral("下列集合中"));
  EXPECT_EQ(tables().readField(8).kind(), Value::Kind::Integer);
  EXPECT_EQ(tables().readField(8).toNumber(), 2.0);
  EXPECT_EQ(tables().readField(13).kind(), Value::Kind::Logical);
  EXPECT_TRUE(tables().readField(13).toBool());
}

// The draw table is a file that ships in the program folder, found through `programFile`. It must
// be empty and hold exactly these two fields.
TEST_F(TableEngineTest, TheShippedDrawTableIsEmptyWithItsTwoFields) {
  ASSERT_TRUE(tables().openTable(programFile(kDrawTableName)));
  EXPECT_EQ(tables().recordCount(), 0);
  ASSERT_EQ(tables().fieldCount(), 2);
  EXPECT_EQ(tables().fields()[0].name, QStringLiteral("选中"));
  EXPECT_EQ(tables().fields()[0].type, kLogical);
  EXPECT_EQ(tables().fields()[1].name, QStringLiteral("题目"));
  EXPECT_EQ(tables().fields()[1].type, kText);
  EXPECT_EQ(tables().fields()[1].width, 20);
}

TEST_F(TableEngineTest, AliasesSelectAndClose) {
  const QString a = smallTable(QStringLiteral("a"));
  const QString b = smallTable(QStringLiteral("b"));
  ASSERT_TRUE(tables().openTable(a, QStringLiteral("甲")));
  // A record of one value: the remaining fields take their empty values.
  tables().appendRecord({"来自甲"});
  ASSERT_TRUE(tables().openTable(b));  // known by its path as given
  tables().appendRecord({"来自乙"});
  tables().appendRecord({"来自乙"});
  EXPECT_EQ(tables().recordCount(), 2);

  ASSERT_TRUE(tables().selectTable(QStringLiteral("甲")));
  EXPECT_EQ(tables().recordCount(), 1);
  // A failed select leaves the current table as it was, as the count of 1 shows.
  EXPECT_FALSE(tables().selectTable(QStringLiteral("丙")));
  EXPECT_EQ(tables().recordCount(), 1);  // still 甲
  ASSERT_TRUE(tables().selectTable(b));
  EXPECT_EQ(tables().recordCount(), 2);

  // Closing another name leaves the current table current.
  EXPECT_TRUE(tables().closeTable(QStringLiteral("甲")));
  // Closing a name that is no longer open fails.
  EXPECT_FALSE(tables().closeTable(QStringLiteral("甲")));
  EXPECT_EQ(tables().recordCount(), 2);
  EXPECT_FALSE(tables().selectTable(QStringLiteral("甲")));

  // Reopening under a name in use replaces the earlier table of that name.
  ASSERT_TRUE(tables().openTable(a, QStringLiteral("乙")));
  // `a` was open under 乙; opening `b` under the same name takes its place, and the count of 2
  // shows `b`'s records.
  ASSERT_TRUE(tables().openTable(b, QStringLiteral("乙")));
  EXPECT_EQ(tables().recordCount(), 2);

  // With no argument, the current table (乙) is closed and none is current. `b` is still open under
  // its path, so selecting it by path works until everything is closed.
  tables().closeTable();
  EXPECT_FALSE(tables().hasCurrentTable());
  EXPECT_TRUE(tables().selectTable(b));
  tables().closeAllTables();
  EXPECT_FALSE(tables().hasCurrentTable());
  EXPECT_FALSE(tables().selectTable(b));
}

TEST_F(TableEngineTest, CursorRules) {
  // Four records, 二 twice, so a find can move from one 二 to the next.
  filledTable({{"一", 1}, {"二", 2}, {"三", 3}, {"二", 4}});
  // The last append is current.
  EXPECT_EQ(tables().recordNumber(), 4);
  tables().goFirstRecord();
  EXPECT_EQ(tables().recordNumber(), 1);
  EXPECT_FALSE(tables().isPastLast());

  struct Step {
    const char* what;
    std::function<void()> act;
    int number;
    bool pastLast;
  };
  // Steps run in order, each from where the previous one left the cursor. Past the last record is
  // number 5 (`recordCount()+1`). A skip past either end stops at 5 or at 1. `goToRecord` accepts
  // only 1 to 4 and otherwise stays put. `findNextMatching` tests the current record first, and
  // ends past the last when nothing matches. `countMatching` does not move the cursor.
  const std::vector<Step> steps = {
      {"skip one", [] { tables().skipRecords(); }, 2, false},
      {"skip two", [] { tables().skipRecords(2); }, 4, false},
      {"skip onto past-last", [] { tables().skipRecords(); }, 5, true},
      {"skip stays past-last", [] { tables().skipRecords(3); }, 5, true},
      {"skip back", [] { tables().skipRecords(-2); }, 3, false},
      {"skip before first stops at first", [] { tables().skipRecords(-10); }, 1, false},
      {"go to 3", [] { EXPECT_TRUE(tables().goToRecord(3)); }, 3, false},
      {"go to 0 fails, stays", [] { EXPECT_FALSE(tables().goToRecord(0)); }, 3, false},
      {"go to 5 fails, stays", [] { EXPECT_FALSE(tables().goToRecord(5)); }, 3, false},
      {"find is inclusive", [] { EXPECT_TRUE(tables().findNextMatching(textEquals("名称", "三"))); }, 3, false},
      {"find from the current record", [] { EXPECT_TRUE(tables().findNextMatching(textEquals("名称", "二"))); }, 4,
       false},
      {"find none goes past-last", [] { EXPECT_FALSE(tables().findNextMatching(textEquals("名称", "一"))); }, 5, true},
      {"find past-last finds nothing", [] { EXPECT_FALSE(tables().findNextMatching(anyRecord())); }, 5, true},
      {"first", [] { tables().goFirstRecord(); }, 1, false},
      {"count leaves the cursor", [] { EXPECT_EQ(tables().countMatching(textEquals("名称", "二")), 2); }, 1, false},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(tables().recordNumber(), s.number) << s.what;
    EXPECT_EQ(tables().isPastLast(), s.pastLast) << s.what;
  }
  // Past the last record nothing is read or written.
  tables().skipRecords(10);
  EXPECT_TRUE(tables().readField(1).isNull());
  EXPECT_FALSE(tables().writeField(1, "x"));
  EXPECT_FALSE(tables().modifyRecord({Value("x")}));
  EXPECT_FALSE(tables().deleteRecords());
}

TEST_F(TableEngineTest, EmptyTableIsPastLastAtOnce) {
  // With no records, the cursor number 1 is already past the last (0+1). A replace over no records
  // returns 0 rather than the failure value -1.
  ASSERT_TRUE(tables().openTable(smallTable()));
  EXPECT_EQ(tables().recordCount(), 0);
  EXPECT_EQ(tables().recordNumber(), 1);
  EXPECT_TRUE(tables().isPastLast());
  EXPECT_FALSE(tables().findNextMatching(anyRecord()));
  EXPECT_FALSE(tables().goToRecord(1));
  EXPECT_EQ(tables().countMatching(anyRecord()), 0);
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", 1}}), 0);
  EXPECT_EQ(tables().purgeDeleted(), 0);
}

TEST_F(TableEngineTest, FieldsReadAndWriteInTheirKinds) {
  // One record whose three fields are overwritten case by case.
  filledTable({{"甲", 0}});
  struct Case {
    const char* what;
    int number;
    Value written;
    Value::Kind kind;
    QString text;
  };
  // Each written value is converted to its field's kind. 42 into text reads "42", and "12abc" into
  // the integer field keeps its leading 12. 3.75 keeps only 3. 2 and the text 真 both read as true
  // in the logical field, which shows as "1".
  const std::vector<Case> cases = {
      {"text", 1, "乙丙", Value::Kind::Text, "乙丙"},
      {"number into text", 1, 42, Value::Kind::Text, "42"},
      {"empty text", 1, "", Value::Kind::Text, ""},
      {"integer", 2, 7, Value::Kind::Integer, "7"},
      {"text into integer", 2, "12abc", Value::Kind::Integer, "12"},
      {"fraction dropped", 2, 3.75, Value::Kind::Integer, "3"},
      {"negative", 2, std::int64_t{-5}, Value::Kind::Integer, "-5"},
      {"logical true", 3, true, Value::Kind::Logical, "1"},
      {"logical false", 3, false, Value::Kind::Logical, "0"},
      {"number into logical", 3, 2, Value::Kind::Logical, "1"},
      {"text into logical", 3, "真", Value::Kind::Logical, "1"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(tables().writeField(c.number, c.written)) << c.what;
    EXPECT_EQ(tables().readField(c.number).kind(), c.kind) << c.what;
    EXPECT_EQ(tables().readField(c.number).toText(), c.text) << c.what;
    // By name too, and written through to the file.
    EXPECT_EQ(tables().readField(tables().fieldName(c.number)).toText(), c.text) << c.what;
  }
  EXPECT_TRUE(tables().writeField(QStringLiteral("名称"), "按名"));
  EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("按名"));
  EXPECT_FALSE(tables().writeField(QStringLiteral("无此字段"), "x"));
  // There is no field 4 in a three-field table, so the write fails. Reading field 0 or an unknown
  // name gives null.
  EXPECT_FALSE(tables().writeField(4, "x"));
  EXPECT_TRUE(tables().readField(0).isNull());
  EXPECT_TRUE(tables().readField(QStringLiteral("无此字段")).isNull());
}

TEST_F(TableEngineTest, WritesReachTheFile) {
  // The trace below: record 1 gets 数量 10. Record 2 gets 20 and true, with its name kept through
  // `std::nullopt`. 丙 is appended, and `deleteRecords()` marks that current new record. After
  // reopening, all three records must still be there, with the third only marked.
  const QString path = filledTable({{"甲", 1}, {"乙", 2}});
  tables().goFirstRecord();
  tables().writeField(2, 10);
  tables().skipRecords();
  tables().modifyRecord({std::nullopt, Value(20), Value(true)});
  tables().appendRecord({"丙", 3});
  tables().deleteRecords();
  tables().closeAllTables();

  ASSERT_TRUE(tables().openTable(path));
  ASSERT_EQ(tables().recordCount(), 3);
  EXPECT_EQ(names(), (QStringList{"甲", "乙", "丙"}));
  // After reopening, the cursor is on record 1, so this reads 甲's number.
  EXPECT_EQ(tables().readField(2).toInteger(), 10);
  tables().goToRecord(2);
  EXPECT_EQ(tables().readField(2).toInteger(), 20);
  EXPECT_TRUE(tables().readField(3).toBool());
  EXPECT_FALSE(tables().isDeleted());
  tables().goToRecord(3);
  EXPECT_TRUE(tables().isDeleted());
}

TEST_F(TableEngineTest, TextIsCutToTheFieldWidthInGbkBytes) {
  filledTable({{"", 0}});
  struct Case {
    QString written;
    QString kept;
  };
  // 名称 is 8 GBK bytes wide: ASCII counts 1, a Chinese character 2.
  const std::vector<Case> cases = {
      {"abcdefgh", "abcdefgh"},   {"abcdefghi", "abcdefgh"}, {"一二三四", "一二三四"},
      {"一二三四五", "一二三四"}, {"a一二三四", "a一二三"},  {"abc一二三", "abc一二"},
      {"abcdefg一", "abcdefg"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(tables().writeField(1, c.written));
    EXPECT_EQ(tables().readField(1).toText(), c.kept) << c.written.toStdString();
  }
  // Every way into a record cuts the same way.
  tables().appendRecord({"一二三四五"});
  EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("一二三四"));
  tables().modifyRecord({Value("abc一二三")});
  EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("abc一二"));
  tables().replaceMatching(anyRecord(), {{"名称", "a一二三四"}});
  EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("a一二三"));
  // Texts whose characters were read before, handed over flat as copies
  // that keep what was found of them.
  const Value mixed(QStringLiteral("abc一二三")), ascii(QStringLiteral("abcdefghi"));
  // `textTag` is called only for what it finds and records in the value; its result is not used.
  mixed.textTag();
  ascii.textTag();
  // Six values with a field count of 3 make two records: (mixed, 1, false) and (ascii, 2, false).
  BigVector<Value> flat;
  for (const Value& v : {mixed, Value(1), Value(false), ascii, Value(2), Value(false)}) flat.push_back(v);
  ASSERT_TRUE(tables().replaceAllRecords(std::move(flat), 3));
  tables().goToRecord(1);
  EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("abc一二"));
  tables().goToRecord(2);
  EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("abcdefgh"));
}

TEST_F(TableEngineTest, AppendModifyAndReplace) {
  filledTable({{"甲", 1}});
  // Missing values are empty; extra ones are ignored.
  ASSERT_TRUE(tables().appendRecord({"乙"}));
  EXPECT_EQ(tables().recordNumber(), 2);
  EXPECT_EQ(tables().readField(2).kind(), Value::Kind::Integer);
  EXPECT_EQ(tables().readField(2).toInteger(), 0);
  EXPECT_FALSE(tables().readField(3).toBool());
  // The fourth value has no field and is dropped. The blank record that follows becomes record 4.
  ASSERT_TRUE(tables().appendRecord({"丙", 3, true, "多余"}));
  ASSERT_TRUE(tables().appendBlankRecord());
  EXPECT_EQ(tables().recordNumber(), 4);
  EXPECT_EQ(tables().readField(1).toText(), QString());

  // Omitted fields keep their values.
  tables().goToRecord(3);
  ASSERT_TRUE(tables().modifyRecord({std::nullopt, Value(30)}));
  EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("丙"));
  EXPECT_EQ(tables().readField(2).toInteger(), 30);
  EXPECT_TRUE(tables().readField(3).toBool());

  // 次数 + 1 on the records that meet the condition, fixed values beside it.
  tables().goToRecord(2);
  // 数量 is 1, 0, 30, 0 before this replace, so records 1 and 3 match. They become 2 and 31, both
  // marked, and the replace returns 2.
  EXPECT_EQ(tables().replaceMatching(numberAtLeast("数量", 1),
                                     {{"数量", addToNumber("数量", 1)}, {"标记", true}}),
            2);
  EXPECT_EQ(tables().recordNumber(), 2);  // the cursor stays
  std::vector<std::pair<int, bool>> got;
  for (tables().goFirstRecord(); !tables().isPastLast(); tables().skipRecords())
    got.emplace_back(tables().readField(2).toInteger(), tables().readField(3).toBool());
  EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{2, true}, {0, false}, {31, true}, {0, false}}));

  // A field named twice takes its last value; an unknown field changes nothing.
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", 5}, {"数量", 6}}), 4);
  EXPECT_EQ(tables().countMatching(numberEquals("数量", 6)), 4);
  // An unknown field name makes the whole replace fail with -1. No record changes, as the second
  // count shows.
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", 7}, {"无此字段", 1}}), -1);
  EXPECT_EQ(tables().countMatching(numberEquals("数量", 6)), 4);
}

// A replace counts every record it matched, also those that already held the
// values, and the file ends as the memory: whether the records were written
// one by one or by one statement over the whole table.
TEST_F(TableEngineTest, ReplaceCountsEveryMatchAndTheFileAgrees) {
  // Record n is named 记录(n-1) and holds (n-1)%4. Records 1 to 4 start at 0, 1, 2, 3, and record 40
  // at 3.
  std::vector<std::pair<QString, int>> records;
  for (int i = 0; i < 40; ++i) records.emplace_back(QStringLiteral("记录%1").arg(i), i % 4);
  const QString path = filledTable(records);
  struct Case {
    const char* what;
    ConditionRoutine condition;
    std::vector<FieldAssignment> assignments;
    int matched;
    std::vector<int> numbers;  // 数量 of records 1, 2, 3, 4 and 40 afterwards
    bool marked;               // 标记 of record 40
  };
  // Looks at the last digit of the name. Names 记录0 to 记录39 make this true for exactly 20 records,
  // and records 1 and 3 but not 2, 4 or 40. That gives the expected 0, 10, 0, 3, 3.
  const ConditionRoutine evenName = [](const Record& r) { return r.field("名称").toText().back().digitValue() % 2 == 0; };
  const std::vector<Case> cases = {
      {"all to 0, three in four change", anyRecord(), {{"数量", Value(0)}}, 40, {0, 0, 0, 0, 0}, false},
      {"all to 0 again, none changes", anyRecord(), {{"数量", Value(0)}}, 40, {0, 0, 0, 0, 0}, false},
      {"two fields", numberAtMost("数量", 0), {{"数量", Value(2)}, {"标记", Value(true)}}, 40, {2, 2, 2, 2, 2}, true},
      {"one record", textEquals("名称", "记录1"), {{"数量", Value(9)}}, 1, {2, 9, 2, 2, 2}, true},
      {"marks cleared", [](const Record& r) { return r.field("标记").toBool(); }, {{"标记", Value(false)}}, 40,
       {2, 9, 2, 2, 2}, false},
      {"computed", anyRecord(), {{"数量", addToNumber("数量", 1)}}, 40, {3, 10, 3, 3, 3}, false},
      {"half of them, others differing too", evenName, {{"数量", Value(0)}}, 20, {0, 10, 0, 3, 3}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tables().replaceMatching(c.condition, c.assignments), c.matched) << c.what;
    // Each case is checked first in the shared engine, then in a new engine that opens the file.
    // `fresh` is made anew on every pass.
    for (bool inFile : {false, true}) {
      TableEngine fresh;  // reads the file
      TableEngine& e = inFile ? fresh : tables();
      if (inFile) ASSERT_TRUE(fresh.openTable(path));
      std::vector<int> got;
      for (int n : {1, 2, 3, 4, 40}) {
        e.goToRecord(n);
        got.push_back(static_cast<int>(e.readField(2).toInteger()));
      }
      EXPECT_EQ(got, c.numbers) << c.what << (inFile ? " in the file" : " in memory");
      // The cursor was last sent to record 40, so this reads record 40's 标记.
      EXPECT_EQ(e.readField(3).toBool(), c.marked) << c.what;
    }
  }
}

// A replace reaching many records gives each its own values, texts as well
// as numbers, in memory and in the file; refused part-way, it changes none.
TEST_F(TableEngineTest, AReplaceOverManyRecordsWritesEachItsOwnValues) {
  std::vector<std::pair<QString, int>> records;
  // Every third record matches, 20 in all. The widest new name, 记录60改, is 2+2+1+1+2 = 8 GBK bytes,
  // exactly the width, so no name is cut.
  for (int i = 1; i <= 60; ++i) records.emplace_back(QStringLiteral("记录%1").arg(i), i);
  const QString path = filledTable(records);
  ASSERT_EQ(tables().replaceMatching([](const Record& r) { return r.field(2).toInteger() % 3 == 0; },
                                     {{"名称", ValueRoutine([](const Record& r) {
                                         return Value(r.field(1).toText() + QStringLiteral("改"));
                                       })},
                                      {"数量", ValueRoutine([](const Record& r) {
                                         return Value(r.field(2).toInteger() * 10);
                                       })}}),
            20);
  QStringList names;
  std::vector<int> numbers;
  for (int i = 1; i <= 60; ++i) {
    names << QStringLiteral("记录%1").arg(i) + (i % 3 == 0 ? QStringLiteral("改") : QString());
    numbers.push_back(i % 3 == 0 ? i * 10 : i);
  }
  // Compares all 60 names and numbers, in the shared engine and in a new engine that reads the
  // file.
  const auto check = [&](const char* where) {
    TableEngine fresh;  // reads the file
    for (TableEngine* e : {&tables(), &fresh}) {
      if (e == &fresh) ASSERT_TRUE(fresh.openTable(path));
      QStringList gotNames;
      std::vector<int> gotNumbers;
      for (int n = 1; n <= 60; ++n) {
        e->goToRecord(n);
        gotNames << e->readField(1).toText();
        gotNumbers.push_back(static_cast<int>(e->readField(2).toInteger()));
      }
      EXPECT_EQ(gotNames, names) << where << (e == &fresh ? " in the file" : " in memory");
      EXPECT_EQ(gotNumbers, numbers) << where << (e == &fresh ? " in the file" : " in memory");
    }
  };
  check("written");
  // Closed first, so the table is opened again on a connection that gets the trigger.
  tables().closeAllTables();
  RefusedWrites refused(path,
                        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.edb_records WHEN OLD.id = 40 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  ASSERT_TRUE(tables().openTable(path));
  // The trigger refuses record id 40 part-way through. The result is -1, and the second check
  // proves that records before it kept their values too.
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", addToNumber("数量", 1)}, {"名称", "新"}}), -1);
  check("refused");
}

TEST_F(TableEngineTest, ValueRoutinesSeeEachRecordAsItWas) {
  // The name routine returns the number as it was, and the number routine returns the old name's
  // length (one character) plus 10. Every record ends as (its old number as text, 11).
  filledTable({{"甲", 1}, {"乙", 2}, {"丙", 3}});
  // The name takes the old number, the number the old name's length plus 10.
  ASSERT_EQ(tables().replaceMatching(anyRecord(),
                                     {{"名称", ValueRoutine([](const Record& r) { return r.field(2); })},
                                      {"数量", ValueRoutine([](const Record& r) {
                                         return Value(static_cast<int>(r.field(QStringLiteral("名称")).toText().size()) + 10);
                                       })}}),
            3);
  EXPECT_EQ(names(), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(tables().countMatching(numberEquals("数量", 11)), 3);
}

// A condition may call `tables()` itself. The test records the cursor number seen inside the
// routine and compares the field read through the engine with the candidate's, for all three
// records.
TEST_F(TableEngineTest, RoutinesSeeTheCandidateAsTheCurrentRecord) {
  filledTable({{"甲", 1}, {"乙", 2}, {"丙", 3}});
  tables().goFirstRecord();
  std::vector<int> seen;
  EXPECT_EQ(tables().countMatching([&](const Record& r) {
    seen.push_back(tables().recordNumber());
    return tables().readField(2) == r.field(2);
  }),
            3);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  // After the count, the cursor is back on the record it started from.
  EXPECT_EQ(tables().recordNumber(), 1);
}

TEST_F(TableEngineTest, DeleteMarksThenPurgeRenumbers) {
  filledTable({{"一", 1}, {"二", 2}, {"三", 3}, {"四", 4}, {"五", 5}});
  // Record 2 is marked on its own. The condition then marks records 4 and 5 (数量 ≥ 4), so three
  // marks in all.
  tables().goToRecord(2);
  ASSERT_TRUE(tables().deleteRecords());
  EXPECT_TRUE(tables().isDeleted());
  EXPECT_EQ(tables().deleteRecords(numberAtLeast("数量", 4)), 2);
  // Marked records stay visible until purged.
  EXPECT_EQ(tables().recordCount(), 5);
  EXPECT_EQ(tables().countMatching(anyRecord()), 5);
  tables().goToRecord(3);
  EXPECT_FALSE(tables().isDeleted());

  // The purge returns 3 for the three marked records and puts the cursor on record 1. The former
  // record 3 becomes record 2.
  EXPECT_EQ(tables().purgeDeleted(), 3);
  EXPECT_EQ(tables().recordCount(), 2);
  EXPECT_EQ(tables().recordNumber(), 1);
  EXPECT_EQ(names(), (QStringList{"一", "三"}));
  EXPECT_TRUE(tables().goToRecord(2));
  EXPECT_EQ(tables().readField(2).toInteger(), 3);
  EXPECT_FALSE(tables().isDeleted());
  EXPECT_EQ(tables().purgeDeleted(), 0);

  // New records come after the kept ones.
  tables().appendRecord({"六", 6});
  EXPECT_EQ(names(), (QStringList{"一", "三", "六"}));
}

TEST_F(TableEngineTest, PurgeAndAppendOrderSurviveReopening) {
  // Record 3 is purged before 四 is appended, so after reopening the file order is 一, 二, 四, with no
  // gap.
  const QString path = filledTable({{"一", 1}, {"二", 2}, {"三", 3}});
  tables().goToRecord(3);
  tables().deleteRecords();
  tables().purgeDeleted();
  tables().appendRecord({"四", 4});
  tables().closeAllTables();
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(names(), (QStringList{"一", "二", "四"}));
}

TEST_F(TableEngineTest, RemoveAllEmptiesTheTable) {
  const QString path = filledTable({{"一", 1}, {"二", 2}});
  // Everything is removed, leaving the cursor past the last record. The later append is the only
  // record found after reopening.
  ASSERT_TRUE(tables().removeAllRecords());
  EXPECT_EQ(tables().recordCount(), 0);
  EXPECT_TRUE(tables().isPastLast());
  tables().appendRecord({"三", 3});
  tables().closeAllTables();
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(names(), (QStringList{"三"}));
}

TEST_F(TableEngineTest, TwoNamesOnOneFileShareRecordsWithTheirOwnCursors) {
  const QString path = filledTable({{"一", 1}, {"二", 2}, {"三", 3}});
  // Together with the unnamed opening in `filledTable`, the file is now open under three names.
  // New names start on record 1.
  ASSERT_TRUE(tables().openTable(path, QStringLiteral("数据源")));
  ASSERT_TRUE(tables().openTable(path, QStringLiteral("当前库")));
  tables().goToRecord(3);

  ASSERT_TRUE(tables().selectTable(QStringLiteral("数据源")));
  EXPECT_EQ(tables().recordNumber(), 1);  // its own cursor
  tables().goToRecord(2);
  ASSERT_TRUE(tables().writeField(1, "改"));
  ASSERT_TRUE(tables().appendRecord({"四", 4}));

  ASSERT_TRUE(tables().selectTable(QStringLiteral("当前库")));
  EXPECT_EQ(tables().recordNumber(), 3);
  EXPECT_EQ(tables().recordCount(), 4);
  EXPECT_EQ(names(), (QStringList{"一", "改", "三", "四"}));

  // A purge through one name renumbers under the other, which stays on its record.
  tables().goToRecord(1);
  tables().deleteRecords();
  tables().goToRecord(3);
  ASSERT_TRUE(tables().selectTable(QStringLiteral("数据源")));
  EXPECT_EQ(tables().purgeDeleted(), 1);
  ASSERT_TRUE(tables().selectTable(QStringLiteral("当前库")));
  EXPECT_EQ(tables().recordNumber(), 2);
  EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("三"));

  // Closing one name keeps the other working.
  ASSERT_TRUE(tables().closeTable(QStringLiteral("数据源")));
  ASSERT_TRUE(tables().closeTable(path));
  EXPECT_EQ(tables().recordCount(), 3);
  ASSERT_TRUE(tables().removeAllRecords());
  tables().closeAllTables();
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(tables().recordCount(), 0);
}

TEST_F(TableEngineTest, WithoutACurrentTableEverythingFailsAsValues) {
  // With no current table, counts and numbers are 0, reads give null and the cursor counts as past
  // the last. Calls that return a number give -1, and those that return bool give false.
  // `recordNumber` is 0 here, not the 1 of an empty open table.
  EXPECT_FALSE(tables().hasCurrentTable());
  EXPECT_EQ(tables().recordCount(), 0);
  EXPECT_EQ(tables().fieldCount(), 0);
  EXPECT_EQ(tables().fieldName(1), QString());
  EXPECT_EQ(tables().fieldNumber(QStringLiteral("a")), 0);
  EXPECT_TRUE(tables().fields().empty());
  EXPECT_TRUE(tables().readField(1).isNull());
  EXPECT_TRUE(tables().readField(QStringLiteral("a")).isNull());
  EXPECT_FALSE(tables().writeField(1, 1));
  tables().goFirstRecord();
  tables().skipRecords();
  EXPECT_FALSE(tables().goToRecord(1));
  EXPECT_EQ(tables().recordNumber(), 0);
  EXPECT_TRUE(tables().isPastLast());
  EXPECT_FALSE(tables().findNextMatching(anyRecord()));
  EXPECT_EQ(tables().countMatching(anyRecord()), 0);
  EXPECT_FALSE(tables().appendRecord({1}));
  EXPECT_FALSE(tables().appendBlankRecord());
  EXPECT_FALSE(tables().modifyRecord({Value(1)}));
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"a", 1}}), -1);
  EXPECT_FALSE(tables().deleteRecords());
  EXPECT_EQ(tables().deleteRecords(anyRecord()), -1);
  EXPECT_FALSE(tables().isDeleted());
  EXPECT_EQ(tables().purgeDeleted(), -1);
  EXPECT_FALSE(tables().removeAllRecords());
  tables().closeTable();
  EXPECT_FALSE(tables().closeTable(QStringLiteral("a")));
}

// A replace that fails part-way (here the file refuses the 2nd update)
// leaves the table as it was, in memory and on disk.
TEST_F(TableEngineTest, AFailedReplaceChangesNothing) {
  const QString path = filledTable({{"一", 1}, {"二", 2}, {"三", 3}});
  tables().closeAllTables();
  // Only the update of the record with id 2 is refused. Records 1 and 3 would pass, so the failure
  // comes part-way through the replace.
  RefusedWrites refused(path,
                        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.edb_records WHEN OLD.id = 2 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", addToNumber("数量", 100)}, {"名称", "新"}}), -1);
  EXPECT_EQ(tables().deleteRecords(anyRecord()), -1);
  // Checks three things: names unchanged, every 数量 still at most 3 (so none got the +100), and no
  // record marked.
  auto check = [] {
    EXPECT_EQ(names(), (QStringList{"一", "二", "三"}));
    EXPECT_EQ(tables().countMatching(numberAtMost("数量", 3)), 3);
    EXPECT_EQ(tables().countMatching([](const Record&) { return tables().isDeleted(); }), 0);
  };
  check();
  tables().closeAllTables();
  ASSERT_TRUE(tables().openTable(path));
  check();
  // Records the trigger lets through can still be changed.
  EXPECT_EQ(tables().replaceMatching(textEquals("名称", "三"), {{"数量", 30}}), 1);
}

// A table saved whole (a tree) is replaced in one step: the new records with
// their texts cut to width, or, when an insert fails part-way, the old ones.
TEST_F(TableEngineTest, ReplaceAllIsWholeOrNothing) {
  const QString path = filledTable({{"一", 1}, {"二", 2}});
  // 乙乙乙乙乙 is 10 GBK bytes and is cut to four characters (8 bytes). The third record sets its
  // logical field, and the cursor goes to record 1.
  ASSERT_TRUE(tables().replaceAllRecords({{"甲", 10}, {"乙乙乙乙乙", 20}, {"丙", 30, true}}));
  EXPECT_EQ(names(), (QStringList{"甲", "乙乙乙乙", "丙"}));
  EXPECT_EQ(tables().recordNumber(), 1);
  tables().closeAllTables();
  RefusedWrites refused(path,
                        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.edb_records WHEN NEW.f1 = '坏' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  ASSERT_TRUE(tables().openTable(path));
  // The insert of 坏 fails after 好, and the old three records stay, in memory and in the file.
  EXPECT_FALSE(tables().replaceAllRecords({{"好", 1}, {"坏", 2}}));
  EXPECT_EQ(names(), (QStringList{"甲", "乙乙乙乙", "丙"}));
  tables().closeAllTables();
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(names(), (QStringList{"甲", "乙乙乙乙", "丙"}));
  // An empty list is accepted and leaves zero records.
  EXPECT_TRUE(tables().replaceAllRecords({}));
  EXPECT_EQ(tables().recordCount(), 0);
}

// Records written many to a statement: the file holds them in order, and
// each record in memory writes to its own stored record afterwards.
TEST_F(TableEngineTest, ReplaceAllOfManyRecordsKeepsEachInItsPlace) {
  // The counts sit on both sides of 64 and 128, as well as 1 and a larger 300. The single old
  // record must be replaced each time.
  for (int count : {1, 63, 64, 65, 129, 300}) {
    SCOPED_TRACE(count);
    const QString path = smallTable(QStringLiteral("表%1").arg(count));
    ASSERT_TRUE(tables().openTable(path));
    ASSERT_TRUE(tables().appendRecord({QStringLiteral("旧"), 1}));
    std::vector<std::vector<Value>> records;
    for (int n = 1; n <= count; ++n) records.push_back({QStringLiteral("记%1").arg(n), n, n % 2 == 0});
    ASSERT_TRUE(tables().replaceAllRecords(records));
    ASSERT_EQ(tables().recordCount(), count);
    // Every record in memory, then the last one changed through its id.
    for (int n = 1; n <= count; ++n) {
      ASSERT_TRUE(tables().goToRecord(n));
      ASSERT_EQ(tables().readField(1).toText(), QStringLiteral("记%1").arg(n)) << n;
    }
    ASSERT_TRUE(tables().goToRecord(count));
    // The last record is given `-count` through the engine. The file read below must show it on
    // the stored record with the highest id and on no other.
    ASSERT_TRUE(tables().writeField(2, -count));
    tables().closeAllTables();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((path + QStringLiteral(".edb")).toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Rows are read in id order, so record n must be row n: its name, n (or `-count` for the
    // last), and 1 in the logical column for even n.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT f1, f2, f3 FROM edb_records ORDER BY id", -1, &st, nullptr), SQLITE_OK);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++n;
      EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                QStringLiteral("记%1").arg(n));
      EXPECT_EQ(sqlite3_column_int(st, 1), n == count ? -count : n);
      EXPECT_EQ(sqlite3_column_int(st, 2), n % 2 == 0 ? 1 : 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(n, count);
  }
}

TEST(Conditions, CompareAsTheProgramDoes) {
  // A minimal `Record` with no engine behind it. Numbers outside 1 to `fieldCount()` give a shared
  // null value. An unknown name gives `indexOf` -1, so field 0, which is that null.
  struct Row : Record {
    std::vector<Value> values;
    QStringList names;
    int fieldCount() const override { return static_cast<int>(values.size()); }
    const Value& field(int n) const override {
      static const Value none;
      return n >= 1 && n <= fieldCount() ? values[n - 1] : none;
    }
    const Value& field(const QString& name) const override { return field(names.indexOf(name) + 1); }
  };
  Row row;
  row.names = {"文", "数", "空"};
  row.values = {Value("第一章 集合"), Value(2.0000000001), Value("")};
  struct Case {
    const char* what;
    ConditionRoutine routine;
    bool expected;
  };
  // The number cases bound the tolerance. 2.0000000001 equals 2, and differences of 5e-8 pass, but
  // a difference near 1e-6 (against 2.000001) does not. Text that is not a number compares as 0. A
  // missing field compares as empty text. `allOf` of nothing is true.
  const std::vector<Case> cases = {
      {"text equal", textEquals("文", "第一章 集合"), true},
      {"text equal is exact", textEquals("文", "第一章"), false},
      {"empty equals empty", textEquals("空", ""), true},
      {"missing field is empty", textEquals("无", ""), true},
      {"contains in the middle", textContains("文", "章 集"), true},
      {"contains nothing else", textContains("文", "函数"), false},
      {"number within tolerance", numberEquals("数", 2), true},
      {"number outside tolerance", numberEquals("数", 2.000001), false},
      {"at least within tolerance", numberAtLeast("数", 2.00000005), true},
      {"at least", numberAtLeast("数", 2.001), false},
      {"at most within tolerance", numberAtMost("数", 1.99999995), true},
      {"at most", numberAtMost("数", 1.99), false},
      {"text as number", numberEquals("文", 0), true},
      {"all of", allOf({textContains("文", "集合"), numberAtLeast("数", 1)}), true},
      {"all of, one false", allOf({textContains("文", "集合"), numberAtLeast("数", 3)}), false},
      {"all of nothing", allOf({}), true},
      {"any record", anyRecord(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.routine(row), c.expected) << c.what;
  // `addToNumber` adds to the field's number. On a missing field it starts from 0, giving 1.
  EXPECT_EQ(addToNumber("数", 1)(row).toNumber(), 3.0000000001);
  EXPECT_EQ(addToNumber("无", 1)(row), Value(1));
}

// A routine used on two tables looks its field up in each.
TEST_F(TableEngineTest, ARoutineServesTablesOfDifferentLayouts) {
  // 名称 is field 2 in `a` and field 1 in `b`, so a routine that fixed one field number would count
  // wrongly in one of them. `b` holds two 甲 and `a` one.
  const QString dir = folder_.makeFolder(QStringLiteral("l"));
  ASSERT_TRUE(TableEngine::createTable(dir + QStringLiteral("/a"), {{"x", kInteger, 0}, {"名称", kText, 4}}));
  ASSERT_TRUE(TableEngine::createTable(dir + QStringLiteral("/b"), {{"名称", kText, 4}}));
  const ConditionRoutine named = textEquals("名称", "甲");
  ASSERT_TRUE(tables().openTable(dir + QStringLiteral("/a")));
  tables().appendRecord({1, "甲"});
  tables().appendRecord({2, "乙"});
  ASSERT_TRUE(tables().openTable(dir + QStringLiteral("/b")));
  tables().appendRecord({"乙"});
  tables().appendRecord({"甲"});
  tables().appendRecord({"甲"});
  EXPECT_EQ(tables().countMatching(named), 2);
  ASSERT_TRUE(tables().selectTable(dir + QStringLiteral("/a")));
  EXPECT_EQ(tables().countMatching(named), 1);
}

}  // namespace
