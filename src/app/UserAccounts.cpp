/*
 * Applies the user-table rules through a TableEngine whose current table is the user table. Names
 * are listed and found by moving the engine's cursor, and a found record stays current, so the
 * next read, modify or delete acts on it. Passwords are kept as hashes from passwords::hash and
 * checked with passwords::verify. A 记忆标记 of 1 lets the remembered marker stand in for the
 * password. Add and modify check the typed name and password before touching the table.
 */
#include "app/UserAccounts.h"

#include "app/Passwords.h"
#include "platform/table/Conditions.h"
#include "platform/text/ControlCharacters.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

namespace quorlin::app::users {
namespace {

using table::TableEngine;
using table::Value;

// The name as the table will keep it.
QString storedName(const TableEngine& engine, const QString& name) {
  // Only a text 姓名 field of positive width cuts the name by GBK bytes, at width 40 for the shipped
  // table; without such a field the name is kept whole.
  for (const table::FieldDef& f : engine.fields())
    if (f.name == kNameField && f.type == table::kText && f.width > 0) return text::cutToGbkBytes(name, f.width);
  return name;
}

// A hash that the table can keep whole, or nothing.
std::optional<QString> storableHash(const TableEngine& engine, const QString& password) {
  std::optional<QString> h = passwords::hash(password);
  if (!h) return std::nullopt;
  // A hash longer in GBK bytes than a text 密码 field refuses the change, so the table never holds a
  // shortened hash.
  for (const table::FieldDef& f : engine.fields())
    if (f.name == kPasswordField && f.type == table::kText && f.width > 0 && text::gbkLength(*h) > f.width)
      return std::nullopt;
  return h;
}

}  // namespace

std::vector<table::FieldDef> userTableFields() {
  return {{kNameField, table::kText, 40}, {kPasswordField, table::kText, 200}, {kRememberField, table::kInteger, 0}};
}

table::ConditionRoutine sameUserName(const QString& name) { return table::textEquals(kNameField, name); }

QStringList userNames(TableEngine& engine) {
  QStringList names;
  engine.goFirstRecord();
  const int n = engine.recordCount();
  // The count is taken once before the walk, so it takes exactly recordCount steps forward from
  // the first record.
  for (int i = 0; i < n; ++i) {
    names << engine.readField(kNameField).toText();
    engine.skipRecords();
  }
  return names;
}

bool findUser(TableEngine& engine, const QString& name) {
  engine.goFirstRecord();
  return engine.findNextMatching(sameUserName(name));
}

// Compared as numbers, so the 2 written by the user-management window never counts as remembered.
bool remembers(const Value& flag) { return text::numbersEqual(flag.toNumber(), 1.0); }

QString passwordBoxTextForPick(TableEngine& engine, const QString& name) {
  if (findUser(engine, name) && remembers(engine.readField(kRememberField))) return passwords::rememberedMarker();
  return QString();
}

bool loginAccepted(TableEngine& engine, const QString& name, const QString& typed) {
  if (!findUser(engine, name)) return false;
  const QString& marker = passwords::rememberedMarker();
  // An empty marker never matches, so an empty typed text cannot pass on the flag alone; otherwise
  // the stored hash decides.
  if (!marker.isEmpty() && typed == marker && remembers(engine.readField(kRememberField))) return true;
  return passwords::verify(engine.readField(kPasswordField).toText(), typed);
}

Change checkNameAndPassword(const QString& typed, const QString& password) {
  const QString name = text::typedName(typed);
  if (name.isEmpty() || name == kNamePlaceholder || text::holdsControlCharacter(name)) return Change::InvalidName;
  if (password.isEmpty() || password == kPasswordPlaceholder) return Change::EmptyPassword;
  return Change::Done;
}

Change addUser(TableEngine& engine, const QString& typed, const QString& password) {
  const QString name = text::typedName(typed);
  if (Change c = checkNameAndPassword(name, password); c != Change::Done) return c;
  const QString stored = storedName(engine, name);
  if (findUser(engine, stored)) return Change::AlreadyExists;
  std::optional<QString> h = storableHash(engine, password);
  if (!h) return Change::Failed;
  // Values go in userTableFields order: stored name, hash, then the flag 2.
  return engine.appendRecord({Value(stored), Value(*h), Value(kWrittenByManager)}) ? Change::Done : Change::Failed;
}

Change modifyUser(TableEngine& engine, const QString& selected, const QString& typed, const QString& password) {
  const QString name = text::typedName(typed);
  if (Change c = checkNameAndPassword(name, password); c != Change::Done) return c;
  if (selected.isEmpty() || !findUser(engine, selected)) return Change::NotFound;
  std::optional<QString> h = storableHash(engine, password);
  if (!h) return Change::Failed;
  // modifyRecord rewrites the record that findUser left current.
  return engine.modifyRecord({Value(name), Value(*h), Value(kWrittenByManager)}) ? Change::Done : Change::Failed;
}

bool deleteUser(TableEngine& engine, const QString& selected) {
  if (selected.isEmpty() || !findUser(engine, selected)) return false;
  // Marks the current record deleted, then purges; a negative purge result counts as failure.
  return engine.deleteRecords() && engine.purgeDeleted() >= 0;
}

}  // namespace quorlin::app::users
