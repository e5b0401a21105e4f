#pragma once
// The copy of the program's document template (opendoc.dot) into the
// LibreOffice template folder of the user running the program.
#include <QString>

namespace quorlin::app {

// <home>/.config/libreoffice/4/user/template
QString officeTemplateFolder(const QString& home);

// Copies the template there when no copy exists yet. Nothing happens when
// the user or the folder cannot be found, and a failed copy is not
// reported. True when a copy was made.
bool installTemplateCopy();

// Test seam: a home folder used instead of the process user's; empty for
// the real one.
void setTemplateHomeForTests(const QString& home);

}  // namespace quorlin::app
