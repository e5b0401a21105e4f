#pragma once
// The lists the workbench's attribute combos offer, read from AppConfig and
// SubjectConfig at the moment they are needed.
#include <QString>
#include <QStringList>

namespace quorlin::workbench {

// [难度] 难度1 … 难度N of AppConfig, N = 难度数.
QStringList difficultyLabels();
// [适用级别] 级别1 … 级别N of AppConfig, N = 级别数.
QStringList levelLabels();

// The label a difficulty combo shows for a stored 难度: the label at that
// position. A value that is no position of the list shows as its digits, so
// that writing the attributes back keeps it.
QString difficultyLabelFor(const QStringList& labels, const QString& storedDifficulty);

}  // namespace quorlin::workbench
