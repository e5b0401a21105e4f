#pragma once

namespace quorlin::app {

// Installs Qt's own Chinese translations into the running application, so
// that standard buttons read 确定, 取消, 是 and 否. False when they are missing.
bool installQtTranslations();

}  // namespace quorlin::app
