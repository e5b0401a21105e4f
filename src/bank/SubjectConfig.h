#pragma once
// The INI settings this subsystem keeps: SubjectConfig (S.ini) sections 题号
// and 题型, and the current bank and subject in AppConfig.
#include <QString>
#include <QStringList>

namespace quorlin::bank {

// 题号: the last question number used in the subject (0 when missing).
qint64 readLastQuestionNumber(const QString& subjectConfig);
bool writeLastQuestionNumber(const QString& subjectConfig, qint64 number);

// 题型: 题型数 and 题型1…题型N in list order; a missing name reads as "".
QStringList readQuestionTypes(const QString& subjectConfig);
// Writes 题型1…题型N, then 题型数. With `replace`, the section is deleted
// first, so no key of a longer earlier list remains.
bool writeQuestionTypes(const QString& subjectConfig, const QStringList& types, bool replace);

// AppConfig sections 当前题库目录 and 当前题库科目.
bool writeCurrentBankDir(const QString& bankDir);
bool writeCurrentSubjectPath(const QString& subjectPath);

}  // namespace quorlin::bank
