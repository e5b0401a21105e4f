#pragma once
// The rules of the user table (user.edb): who may log in, the remembered
// password, and adding, modifying and deleting users. Every routine acts on
// the current table of the engine it is given, as the windows keep it.
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/table/TableEngine.h"

namespace quorlin::app::users {

inline const QString kNameField = QStringLiteral("姓名");
inline const QString kPasswordField = QStringLiteral("密码");
inline const QString kRememberField = QStringLiteral("记忆标记");

// What the user-management boxes hold until something is typed; a box that
// still holds it counts as empty.
inline const QString kNamePlaceholder = QStringLiteral("用户名");
inline const QString kPasswordPlaceholder = QStringLiteral("密码");

// The 记忆标记 of records the user-management window writes.
constexpr int kWrittenByManager = 2;

// The field list of the shipped table. 密码 holds a hash string (about a
// hundred bytes), with room to spare.
std::vector<table::FieldDef> userTableFields();

// 姓名 equals the name, as exact text.
table::ConditionRoutine sameUserName(const QString& name);

// Every 姓名, in record order (the cursor ends past the last record).
QStringList userNames(table::TableEngine& engine);

// Looks the user up from the first record; true and positioned there when found.
bool findUser(table::TableEngine& engine, const QString& name);

// True when a 记忆标记 value lies within 1e-7 of 1.
bool remembers(const table::Value& flag);

// What the password box shows when the name is picked: the remembered
// marker while that user's 记忆标记 is 1, the empty text otherwise.
QString passwordBoxTextForPick(table::TableEngine& engine, const QString& name);

// True when the user exists and the text is the password, or the remembered
// marker while that user's 记忆标记 is 1. Positioned at the user's record.
bool loginAccepted(table::TableEngine& engine, const QString& name, const QString& typed);

enum class Change { Done, InvalidName, EmptyPassword, AlreadyExists, NotFound, Failed };

// The checks shared by add and modify: name, then password. The name is
// judged, and stored by add and modify, as typed (without the white space
// around it).
Change checkNameAndPassword(const QString& name, const QString& password);

// Appends (name, hash of password, 2). The name is compared as it will be
// stored (cut to the width of 姓名), so that it can be stored only once.
Change addUser(table::TableEngine& engine, const QString& name, const QString& password);

// Rewrites the first record named `selected` with (name, hash, 2).
Change modifyUser(table::TableEngine& engine, const QString& selected, const QString& name,
                  const QString& password);

// Deletes the first record named `selected`; false when there is none.
bool deleteUser(table::TableEngine& engine, const QString& selected);

}  // namespace quorlin::app::users
