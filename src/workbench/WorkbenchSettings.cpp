/*
 * Builds the difficulty and level label lists from numbered entries of the app config file in the
 * program folder, and turns a stored difficulty number into the label at that position.
 */
#include "workbench/WorkbenchSettings.h"

#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Numbers.h"

namespace quorlin::workbench {

namespace {
QStringList appConfigList(const QString& section, const QString& countKey, const QString& itemKey) {
  return ini::readNumberedList(programFile(kAppConfigName), section, countKey, itemKey);
}
}  // namespace

QStringList difficultyLabels() {
  return appConfigList(QStringLiteral("难度"), QStringLiteral("难度数"), QStringLiteral("难度"));
}

QStringList levelLabels() {
  return appConfigList(QStringLiteral("适用级别"), QStringLiteral("级别数"), QStringLiteral("级别"));
}

// The stored text is read as a whole number and used as an index. With three labels, "1" gives
// labels[1], while "3" or any value outside 0..2 comes back as the stored text unchanged.
QString difficultyLabelFor(const QStringList& labels, const QString& storedDifficulty) {
  const qint64 index = text::readWholeNumber(storedDifficulty);
  if (index >= 0 && index < labels.size()) return labels[static_cast<int>(index)];
  return storedDifficulty;
}

}  // namespace quorlin::workbench
