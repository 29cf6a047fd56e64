#pragma once

class QCoreApplication;

namespace app {

// Loads Qt's own Brazilian Portuguese texts (standard buttons, file and print dialogs, context menus of the fields),
// whatever the system's language is: the program speaks Portuguese throughout. Dates and numbers are untouched.
// False when Qt's translation files are not installed; the program then runs with Qt's English texts.
bool installQtTranslations(QCoreApplication& application);

} // namespace app
