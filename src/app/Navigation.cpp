/*
 * Holds the three navigation tables as function-local statics, built on first call and shared by
 * reference afterwards. It also holds the lookups that turn a toolbar index or a roll-up pair into
 * an action; indices outside a table give no action rather than a read past its end.
 */
#include "app/Navigation.h"

namespace quorlin::app {

const std::vector<ToolbarEntry>& toolbarEntries() {
  // Separators sit at both ends and between buttons, so the 13 entries have buttons only at odd
  // indices 1 to 11. For example, index 3 gives QuestionEntry, while index 0 is a separator with
  // no action. The numbers are image indices for pictures::navigationImage.
  static const std::vector<ToolbarEntry> entries = [] {
    auto sep = [] { return ToolbarEntry{true, QString(), -1, std::nullopt}; };
    return std::vector<ToolbarEntry>{
        sep(),
        {false, QStringLiteral("题库设置"), 2, NavAction::BankSettings},
        sep(),
        {false, QStringLiteral("添加试题"), 4, NavAction::QuestionEntry},
        sep(),
        {false, QStringLiteral("智能组卷"), 14, NavAction::SmartWizard},
        sep(),
        {false, QStringLiteral("手动组卷"), 1, NavAction::ManualWorkbench},
        sep(),
        {false, QStringLiteral("用户管理"), 6, NavAction::Users},
        sep(),
        {false, QStringLiteral("关于"), 15, NavAction::About},
        sep(),
    };
  }();
  return entries;
}

const std::vector<RollUpGroup>& rollUpGroups() {
  // This order is the order the buttons are built in and the pair rollUpAction answers for: (1, 2)
  // is ExportBank and (2, 0) is ManualWorkbench.
  static const std::vector<RollUpGroup> groups{
      {QStringLiteral("题库"),
       QStringLiteral("题库操作"),
       {{QStringLiteral("新建题库"), 7, NavAction::NewBank},
        {QStringLiteral("打开题库"), 8, NavAction::OpenBank},
        {QStringLiteral("题库设置"), 2, NavAction::BankSettings}}},
      {QStringLiteral("试题"),
       QStringLiteral("试题操作"),
       {{QStringLiteral("添加试题"), 4, NavAction::QuestionEntry},
        {QStringLiteral("导入试题"), 12, NavAction::ImportQuestions},
        {QStringLiteral("导出试题"), 0, NavAction::ExportBank}}},
      // Manual composition comes first here, the reverse of the menu.
      {QStringLiteral("试卷"),
       QString(),
       {{QStringLiteral("手动组卷"), 1, NavAction::ManualWorkbench},
        {QStringLiteral("智能组卷"), 14, NavAction::SmartWizard}}},
      {QStringLiteral("用户管理"), QString(), {{QStringLiteral("查看修改"), 6, NavAction::Users}}},
      {QStringLiteral("帮助"),
       QString(),
       {{QStringLiteral("帮助主题"), 13, NavAction::Help},
        {QStringLiteral("关于"), 15, NavAction::About}}},
  };
  return groups;
}

const std::vector<Menu>& menuBar() {
  // Separators are entries with an empty caption and no action. Purge appears only in this table,
  // not on the toolbar or the roll-up menu.
  static const std::vector<Menu> menus{
      {QStringLiteral("题库"),
       {{QStringLiteral("新建题库"), NavAction::NewBank},
        {QString(), std::nullopt},
        {QStringLiteral("打开题库"), NavAction::OpenBank},
        {QString(), std::nullopt},
        {QStringLiteral("题库设置"), NavAction::BankSettings},
        {QString(), std::nullopt},
        {QStringLiteral("删除无效试题"), NavAction::Purge}}},
      {QStringLiteral("试题"),
       {{QStringLiteral("添加试题"), NavAction::QuestionEntry},
        {QString(), std::nullopt},
        {QStringLiteral("导入试题"), NavAction::ImportQuestions},
        {QString(), std::nullopt},
        {QStringLiteral("导出试题"), NavAction::ExportBank}}},
      {QStringLiteral("试卷"),
       {{QStringLiteral("智能组卷"), NavAction::SmartWizard},
        {QString(), std::nullopt},
        {QStringLiteral("手动组卷"), NavAction::ManualWorkbench}}},
      {QStringLiteral("用户管理"), {{QStringLiteral("查看修改"), NavAction::Users}}},
      {QStringLiteral("帮助"),
       {{QStringLiteral("帮助主题"), NavAction::Help},
        {QString(), std::nullopt},
        {QStringLiteral("关于"), NavAction::About}}},
  };
  return menus;
}

std::optional<NavAction> toolbarAction(int index) {
  const auto& entries = toolbarEntries();
  // A separator entry passes this check and returns its empty action.
  if (index < 0 || index >= static_cast<int>(entries.size())) return std::nullopt;
  return entries[static_cast<size_t>(index)].action;
}

std::optional<NavAction> rollUpAction(int group, int item) {
  const auto& groups = rollUpGroups();
  // Both the group and the item index are checked before either vector is read.
  if (group < 0 || group >= static_cast<int>(groups.size())) return std::nullopt;
  const auto& items = groups[static_cast<size_t>(group)].items;
  if (item < 0 || item >= static_cast<int>(items.size())) return std::nullopt;
  return items[static_cast<size_t>(item)].action;
}

}  // namespace quorlin::app
