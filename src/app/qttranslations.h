#pragma once
// Qt's own words (file dialogs, standard buttons, the colour dialog) in the program's
// language, Japanese, from the translations Debian installs with qt6-translations-l10n, and the
// kinds of files those lack ("Folder").
class QCoreApplication;

namespace pinloft {

// Installs Qt's Japanese translations into the application; false when they are not
// installed (Qt's words then stay English but for the kinds of files).
bool installQtTranslations(QCoreApplication &app);

} // namespace pinloft
