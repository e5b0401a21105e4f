#pragma once

namespace quorlin::app {

// Installs Qt's own Chinese translations into the running application, so
// that standard buttons read 确定, 取消, 是 and 否. False when they are missing.
bool installQtTranslations();

// The program speaks Chinese whatever the system's locale: dates, numbers
// and sizes in every window and dialog are written the Chinese way.
void useChineseLocale();

}  // namespace quorlin::app
