/*
 * Checks the account layer: password hashing in passwords, the users functions that add, rewrite,
 * delete and look up accounts through a TableEngine, and the data tool that writes a user table.
 * The UserTable fixture opens the user table of a fresh program folder in SetUp and closes every
 * table in TearDown, so each of its tests starts from one initial account. Byte-level checks read
 * a table file straight off disk and search it for a text in UTF-8, GBK and both UTF-16 byte
 * orders, so a password counts as absent only when none of the four forms appears.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/Passwords.h"
#include "app/UserAccounts.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/table/TableEngine.h"
#include "platform/text/Gbk.h"
#include "support/TestFolders.h"

using namespace quorlin;
using namespace quorlin::app;
using table::TableEngine;
using table::Value;
using users::Change;

namespace {

// Every way a text may stand in a file's bytes.
std::vector<QByteArray> encodings(const QString& t) {
  // utf16() gives the code units in host order; swapping each pair below gives the other order, so
  // both byte orders are covered whatever the host. Example: "A" is 41 00 in one and 00 41 in the
  // other.
  QByteArray le(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
  QByteArray be = le;
  // The i + 1 bound keeps the swap inside the array, which holds two bytes per code unit.
  for (qsizetype i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
  return {t.toUtf8(), text::toGbk(t), le, be};
}

// True when any one of the four encodings occurs anywhere in bytes, so a text counts as present
// however the table stored it.
bool containsText(const QByteArray& bytes, const QString& t) {
  for (const QByteArray& e : encodings(t))
    if (bytes.contains(e)) return true;
  return false;
}

// A missing or unopenable file gives an empty array, which no non-empty text is found in.
QByteArray rawBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// program is declared before engine, so the folder exists when the engine is built and still
// exists when the engine is destroyed.
class UserTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.openTable(program.file(kUserTableName))); }
  void TearDown() override { engine.closeAllTables(); }

  // Names in record order; tests compare whole lists, so both order and duplicates matter.
  QStringList names() { return users::userNames(engine); }
  // When no record has the name, a default Value comes back instead of a field of whatever record
  // was current.
  Value field(const QString& user, const QString& name) {
    return users::findUser(engine, user) ? engine.readField(name) : Value();
  }

  testsupport::ProgramFolderFixture program;
  TableEngine engine;
};

}  // namespace

// The samples cover ASCII, mixed Chinese and digits, the empty password, right-to-left text with a
// character outside the BMP, 5000 characters, and an embedded NUL.
TEST(Passwords, HashesVerifyAndNeverHoldThePassword) {
  const std::vector<QString> samples{QStringLiteral("quorlin"), QStringLiteral("密码123"), QString(),
                                     QStringLiteral("كلمة السر🙂"), QString(5000, QChar(u'长')),
                                     QStringLiteral("a") + QChar(0) + QStringLiteral("b")};
  for (const QString& pw : samples) {
    SCOPED_TRACE(pw.left(20).toStdString());
    const std::optional<QString> h = passwords::hash(pw);
    ASSERT_TRUE(h.has_value());
    EXPECT_TRUE(h->startsWith(QStringLiteral("$argon2id$")));
    // The hash must fit the password field, whose width is counted in GBK bytes; field 1 is that
    // field, 200 wide.
    EXPECT_LE(text::gbkLength(*h), users::userTableFields()[1].width);
    // Skipped for the empty password, which every text contains.
    if (!pw.isEmpty()) EXPECT_FALSE(h->contains(pw));
    EXPECT_TRUE(passwords::verify(*h, pw));
    EXPECT_FALSE(passwords::verify(*h, pw + QStringLiteral("x")));
    // An embedded NUL must not cut the password short: "a\0b" must not verify as "a".
    if (pw.contains(QChar(0))) EXPECT_FALSE(passwords::verify(*h, pw.left(pw.indexOf(QChar(0)))));
  }
  // A fresh salt each time.
  EXPECT_NE(*passwords::hash(QStringLiteral("quorlin")), *passwords::hash(QStringLiteral("quorlin")));
  // A stored text that is no hash matches nothing, not even itself.
  for (const QString& stored : {QString(), QStringLiteral("quorlin"), QStringLiteral("$argon2id$v=19$garbage"),
                                QString(300, QChar(u'$'))})
    EXPECT_FALSE(passwords::verify(stored, stored));

  // At least 12 characters and the same on every call, so a marker shown in the password box can
  // be recognised when it comes back as a login.
  const QString marker = passwords::rememberedMarker();
  EXPECT_GE(marker.size(), 12);
  EXPECT_EQ(passwords::rememberedMarker(), marker);
}

// Field order, names, types and widths are fixed: a 40-byte name, a 200-byte password field that
// holds the hash, and an integer remember flag.
TEST_F(UserTable, ShippedTableHoldsTheInitialAccount) {
  const std::vector<table::FieldDef> fields = engine.fields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, QStringLiteral("姓名"));
  EXPECT_EQ(fields[0].type, table::kText);
  EXPECT_EQ(fields[0].width, 40);
  EXPECT_EQ(fields[1].name, QStringLiteral("密码"));
  EXPECT_EQ(fields[1].type, table::kText);
  EXPECT_EQ(fields[1].width, 200);
  EXPECT_EQ(fields[2].name, QStringLiteral("记忆标记"));
  EXPECT_EQ(fields[2].type, table::kInteger);

  // Build macros name the initial account; the shipped table holds it alone, its password stored
  // as a hash and its remember flag off.
  const QString user = QStringLiteral(QUORLIN_INITIAL_USER);
  const QString password = QStringLiteral(QUORLIN_INITIAL_PASSWORD);
  EXPECT_EQ(names(), QStringList{user});
  EXPECT_TRUE(users::loginAccepted(engine, user, password));
  EXPECT_FALSE(users::loginAccepted(engine, user, password + QStringLiteral("!")));
  EXPECT_FALSE(users::remembers(field(user, users::kRememberField)));
  EXPECT_TRUE(field(user, users::kPasswordField).toText().startsWith(QStringLiteral("$argon2id$")));
}

TEST(UserTableTool, WritesOneAccountWithoutThePassword) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("user.edb"));
  const QString name = QStringLiteral("教务处");
  const QString password = QStringLiteral("Initial-Secret-口令");
  // QUORLIN_MKDATA is run with user-edb, a target path, a name and a password, and must exit with
  // 0.
  ASSERT_EQ(QProcess::execute(QStringLiteral(QUORLIN_MKDATA), {QStringLiteral("user-edb"), target, name, password}), 0);
  // Written again over an earlier table: one account still.
  ASSERT_EQ(QProcess::execute(QStringLiteral(QUORLIN_MKDATA), {QStringLiteral("user-edb"), target, name, password}), 0);
  // The name must be found in the raw file and the password in none of its encodings.
  const QByteArray bytes = rawBytes(target);
  EXPECT_TRUE(containsText(bytes, name));
  EXPECT_FALSE(containsText(bytes, password));
  TableEngine engine;
  ASSERT_TRUE(engine.openTable(target));
  EXPECT_EQ(users::userNames(engine), QStringList{name});
  EXPECT_TRUE(users::loginAccepted(engine, name, password));
  // A prefix of the password is refused, so the whole text is compared.
  EXPECT_FALSE(users::loginAccepted(engine, name, QStringLiteral("Initial-Secret-")));
}

// Each refused case leaves the count at the one initial record. The cases fix the order of checks:
// name, then password, then duplicate. The name box's placeholder text counts as an invalid name
// and the password box's as an empty password.
TEST_F(UserTable, AddChecksInOrderAndRefusesWhatExists) {
  struct Case { QString name, password; Change result; };
  const std::vector<Case> refused{
      {QString(), QStringLiteral("pw"), Change::InvalidName},
      {QStringLiteral("用户名"), QStringLiteral("pw"), Change::InvalidName},
      {QStringLiteral("用户名"), QString(), Change::InvalidName},  // the name is checked first
      {QStringLiteral("王老师"), QString(), Change::EmptyPassword},
      {QStringLiteral("王老师"), QStringLiteral("密码"), Change::EmptyPassword},
      {QStringLiteral(QUORLIN_INITIAL_USER), QStringLiteral("pw"), Change::AlreadyExists},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(users::addUser(engine, c.name, c.password), c.result) << c.name.toStdString();
    EXPECT_EQ(engine.recordCount(), 1);
  }

  // Accepted users are appended, so they list after the initial account in the order added.
  ASSERT_EQ(users::addUser(engine, QStringLiteral("王老师"), QStringLiteral("一二三")), Change::Done);
  ASSERT_EQ(users::addUser(engine, QStringLiteral("Smith"), QStringLiteral("pw")), Change::Done);
  EXPECT_EQ(names(), (QStringList{QStringLiteral(QUORLIN_INITIAL_USER), QStringLiteral("王老师"), QStringLiteral("Smith")}));
  // First, middle and last record alike; names compare exactly (case too).
  for (const QString& existing : {QStringLiteral(QUORLIN_INITIAL_USER), QStringLiteral("王老师"), QStringLiteral("Smith")})
    EXPECT_EQ(users::addUser(engine, existing, QStringLiteral("x")), Change::AlreadyExists);
  // Differs from Smith only in case, so it is a new name.
  EXPECT_EQ(users::addUser(engine, QStringLiteral("smith"), QStringLiteral("x")), Change::Done);

  // A user added here carries users::kWrittenByManager in the remember field.
  EXPECT_EQ(field(QStringLiteral("王老师"), users::kRememberField).toInteger(), users::kWrittenByManager);
  EXPECT_TRUE(users::loginAccepted(engine, QStringLiteral("王老师"), QStringLiteral("一二三")));
  // The field holds the hash, not the typed text.
  EXPECT_NE(field(QStringLiteral("王老师"), users::kPasswordField).toText(), QStringLiteral("一二三"));
}

// Names are cut to 40 GBK bytes when stored; passwords of any length are hashed whole.
TEST_F(UserTable, NamesAndPasswordsOfAnyLengthOrScript) {
  const QString longAscii(60, QChar(u'n'));
  const QString longChinese(30, QChar(u'名'));  // 60 GBK bytes
  const QString longPassword(10000, QChar(u'密'));
  for (const QString& name : {longAscii, longChinese, QStringLiteral("مرحبا"), QStringLiteral("🙂老师")}) {
    SCOPED_TRACE(name.left(10).toStdString());
    ASSERT_EQ(users::addUser(engine, name, longPassword), Change::Done);
    // The added user is the last record, so the last name listed is its stored form.
    const QString stored = names().last();
    // Example: 60 'n' are 60 GBK bytes and keep the first 40; 30 '名' are 60 bytes and keep 20
    // characters.
    EXPECT_EQ(stored, text::cutToGbkBytes(name, 40));
    // The same name again is the same stored name: refused.
    EXPECT_EQ(users::addUser(engine, name, QStringLiteral("x")), Change::AlreadyExists);
    // Login uses the stored, cut name; dropping the last of 10000 characters fails, so nothing
    // shortens the password before hashing.
    EXPECT_TRUE(users::loginAccepted(engine, stored, longPassword));
    EXPECT_FALSE(users::loginAccepted(engine, stored, longPassword.left(9999)));
  }
}

// After the two adds the records are 1 the initial user, 2 甲, 3 乙.
TEST_F(UserTable, ModifyRewritesTheFirstRecordOfTheSelectedName) {
  ASSERT_EQ(users::addUser(engine, QStringLiteral("甲"), QStringLiteral("1")), Change::Done);
  ASSERT_EQ(users::addUser(engine, QStringLiteral("乙"), QStringLiteral("2")), Change::Done);
  // Nobody selected, or a name no longer there: nothing rewritten.
  EXPECT_EQ(users::modifyUser(engine, QString(), QStringLiteral("丙"), QStringLiteral("3")), Change::NotFound);
  // A name that is not stored gives NotFound; an existing selection with an invalid new name gives
  // InvalidName.
  EXPECT_EQ(users::modifyUser(engine, QStringLiteral("丁"), QStringLiteral("丙"), QStringLiteral("3")), Change::NotFound);
  EXPECT_EQ(users::modifyUser(engine, QStringLiteral("甲"), QStringLiteral("用户名"), QStringLiteral("3")),
            Change::InvalidName);

  // A rename onto an existing name is allowed; then the first of the two is rewritten.
  ASSERT_EQ(users::modifyUser(engine, QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("new")), Change::Done);
  // Records 2 and 3 now both hold 乙.
  EXPECT_EQ(names(), (QStringList{QStringLiteral(QUORLIN_INITIAL_USER), QStringLiteral("乙"), QStringLiteral("乙")}));
  // Login for 乙 checks record 2, the first match, so only the new password works.
  EXPECT_TRUE(users::loginAccepted(engine, QStringLiteral("乙"), QStringLiteral("new")));
  EXPECT_FALSE(users::loginAccepted(engine, QStringLiteral("乙"), QStringLiteral("2")));
  // Records are numbered from 1: record 3, the original 乙, still holds the hash of "2".
  engine.goToRecord(3);
  EXPECT_TRUE(passwords::verify(engine.readField(users::kPasswordField).toText(), QStringLiteral("2")));

  // Deletion also takes the first match, record 2, leaving the 乙 whose password is "2".
  ASSERT_TRUE(users::deleteUser(engine, QStringLiteral("乙")));
  EXPECT_EQ(names(), (QStringList{QStringLiteral(QUORLIN_INITIAL_USER), QStringLiteral("乙")}));
  EXPECT_TRUE(users::loginAccepted(engine, QStringLiteral("乙"), QStringLiteral("2")));
  // An empty or unknown name deletes nothing and returns false.
  EXPECT_FALSE(users::deleteUser(engine, QString()));
  EXPECT_FALSE(users::deleteUser(engine, QStringLiteral("丁")));
  EXPECT_EQ(engine.recordCount(), 2);
}

// remembers is true only for a flag of one: 0 and 2 are refused, and the limit lies between 1 -
// 2e-7, refused, and 1 + 5e-8, accepted.
TEST_F(UserTable, RememberedMarkerOnlyForAUserWhoseFlagIsOne) {
  ASSERT_EQ(users::addUser(engine, QStringLiteral("甲"), QStringLiteral("secret")), Change::Done);
  const QString marker = passwords::rememberedMarker();
  struct Case { double flag; bool remembered; };
  for (const Case& c : {Case{0, false}, Case{2, false}, Case{1, true}, Case{1 + 5e-8, true}, Case{1 - 2e-7, false}}) {
    SCOPED_TRACE(c.flag);
    // findUser makes 甲 the current record before each write.
    ASSERT_TRUE(users::findUser(engine, QStringLiteral("甲")));
    // Written as the engine keeps a number: a real flag goes through the integer field.
    ASSERT_TRUE(engine.writeField(users::kRememberField, Value(c.flag)));
    const bool remembered = users::remembers(engine.readField(users::kRememberField));
    // A remembered user's pick fills the password box with the marker and the marker logs in;
    // otherwise the box stays empty and the marker is refused.
    EXPECT_EQ(users::passwordBoxTextForPick(engine, QStringLiteral("甲")), remembered ? marker : QString());
    EXPECT_EQ(users::loginAccepted(engine, QStringLiteral("甲"), marker), remembered);
  }
  // Typed, the password itself is checked against the hash whatever the flag.
  EXPECT_TRUE(users::loginAccepted(engine, QStringLiteral("甲"), QStringLiteral("secret")));
  // The same limits hold for a Value passed in directly, without the integer field in between.
  EXPECT_TRUE(users::remembers(Value(1.0 + 5e-8)));
  EXPECT_FALSE(users::remembers(Value(1.0 - 2e-7)));
  // The marker never logs in another user.
  EXPECT_FALSE(users::loginAccepted(engine, QStringLiteral(QUORLIN_INITIAL_USER), marker));
}

// Closing every table first brings the file up to date on disk; the -wal and -journal side files
// are added when present, so a password left in a journal is found too.
TEST_F(UserTable, NoPasswordInTheFileBytes) {
  const std::vector<std::pair<QString, QString>> accounts{
      {QStringLiteral("甲"), QStringLiteral("Quorlin-Secret-42")}, {QStringLiteral("乙"), QStringLiteral("中文口令很长")}};
  for (const auto& [name, pw] : accounts) ASSERT_EQ(users::addUser(engine, name, pw), Change::Done);
  ASSERT_EQ(users::modifyUser(engine, QStringLiteral("甲"), QStringLiteral("甲"), QStringLiteral("Changed-Secret-7")),
            Change::Done);
  engine.closeAllTables();
  QByteArray bytes = rawBytes(program.file(kUserTableName));
  for (const QString& other : {QStringLiteral("-wal"), QStringLiteral("-journal")})
    bytes += rawBytes(program.file(kUserTableName) + other);
  // Guards against passing only because nothing was read.
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_TRUE(containsText(bytes, QStringLiteral("乙")));  // the names are there to be found
  for (const QString& pw : {QStringLiteral("Quorlin-Secret-42"), QStringLiteral("Changed-Secret-7"),
                            QStringLiteral("中文口令很长")}) {
    EXPECT_FALSE(containsText(bytes, pw)) << pw.toStdString();
  }
}
