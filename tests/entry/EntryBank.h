#pragma once
// A subject on disk as a new bank leaves it, with a small catalogue and
// question types, made current in the run-wide state.
#include <QString>
#include <QStringList>

#include "bank/BankLayout.h"
#include "support/TestFolders.h"

namespace quorlin::testsupport {

struct EntryBank {
  QString bankDir;
  QString subjectPath;
  bank::SubjectFiles files;
};

// The catalogue made by makeEntryBank, by tree index:
//   1 数学 ─ 2 代数 ─ 3 方程 ─ 4 一元一次方程 ─ 5 解方程, 6 列方程
//                          └ 9 二元一次方程 ─ 10 消元法
//                 └ 7 函数
//          └ 8 几何
// Types: 选择题, 填空题, 解答题.
EntryBank makeEntryBank(const ProgramFolderFixture& folder, const QString& subject = QStringLiteral("数学"));

// Writes the scratch files the macro "保存" leaves: temp.doc (any bytes)
// and temp.txt (the text in GBK).
void writeScratchFiles(const ProgramFolderFixture& folder, const QString& text,
                       const QByteArray& document = QByteArrayLiteral("question document"));

// Every record of the question table, fields as text, in record order.
std::vector<QStringList> questionRecords(const bank::SubjectFiles& files);

}  // namespace quorlin::testsupport
