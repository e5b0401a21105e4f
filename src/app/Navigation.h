#pragma once
// The navigation table of the main window: every menu entry, toolbar entry
// and roll-up item, and the one action each of them runs.
#include <QString>

#include <optional>
#include <vector>

namespace quorlin::app {

enum class NavAction {
  NewBank,
  OpenBank,
  BankSettings,
  Purge,
  QuestionEntry,
  ImportQuestions,
  ExportBank,
  SmartWizard,
  ManualWorkbench,
  Users,
  Help,
  About,
};
constexpr int kNavActionCount = 12;

// A toolbar entry; separators have no caption and no action.
struct ToolbarEntry {
  bool separator = false;
  QString caption;
  int image = -1;
  std::optional<NavAction> action;
};

struct RollUpItem {
  QString caption;
  int image = -1;
  NavAction action;
};

struct RollUpGroup {
  QString title;
  QString subtitle;  // empty when the group has none
  std::vector<RollUpItem> items;
};

// A menu entry; an empty caption is a separator line.
struct MenuEntry {
  QString caption;
  std::optional<NavAction> action;
};

struct Menu {
  QString title;
  std::vector<MenuEntry> entries;
};

// The 13 toolbar entries in their stored order, separators included.
const std::vector<ToolbarEntry>& toolbarEntries();
// The five roll-up groups, each with its items in order.
const std::vector<RollUpGroup>& rollUpGroups();
// The menu bar, menus in order.
const std::vector<Menu>& menuBar();

// The action of a toolbar entry (0-based over all entries) or of a roll-up
// (group, item) pair; none for separators and pairs not in the table.
std::optional<NavAction> toolbarAction(int index);
std::optional<NavAction> rollUpAction(int group, int item);

}  // namespace quorlin::app
