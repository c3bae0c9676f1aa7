#pragma once
// The choice of the default font at start-up.
#include <QString>
#include <QStringList>

namespace pinloft {

// "system" when a font of that name is installed, else the "Osaka" fallback; when that gives
// nothing either (no such font and no substitute yet), the default Japanese font.
// Never empty.
QString GetSystemFont();

// The name itself, unless it is "Osaka" and no font of that name exists: then the
// substitute gPrefS(16).
QString gFontOsakaAlt(const QString &name);

// The first installed proportional Japanese family; else the family fontconfig picks for
// Japanese text; else a generic family.
QString defaultJapaneseFont();

// The proportional Japanese families drawn in place of one this system lacks, best first.
QStringList proportionalJapaneseFamilies();
// The first wanted family that a font list (as QFontDatabase::families() gives it) holds,
// compared without case and foundry; empty when it holds none.
QString firstListedFamily(const QStringList &wanted, const QStringList &listed);
// Where the default font (or a Mac Japanese family a document names) is not installed, its
// text is drawn in the first installed proportional Japanese family, where fontconfig's own
// choice may be one whose Latin letters are all one width. Changes no stored font name.
void preferProportionalJapanese();

// What the start asks fontconfig about fonts, asked once per process. The first call asks
// (the warm-up thread makes it while the main thread connects to the display); later calls,
// on any thread, wait for that answer.
struct StartupFontAnswers {
    QString japaneseFamily;  // the best match for lang=ja; empty when fontconfig has none
    QString osakaAlias;      // "Osaka" after fontconfig's substitutions, as Qt resolves a family
    QString sansSerifFamily; // the family Qt's generic "Sans Serif" draws Latin text in
};
const StartupFontAnswers &startupFontAnswers();

// The family the interface takes where the desktop names no font: the one the generic
// "Sans Serif" stands for, unless that is fontconfig's Japanese default (as under a Japanese
// locale), whose Latin letters may all be one width: then, as for cards, the first listed
// proportional Japanese family.
QString interfaceFamily(const QString &sansSerif, const QString &japaneseDefault, const QStringList &listed);

// Names the interface family (above) in the application font where it is the generic
// "Sans Serif". Qt resolves the generic name only through a fall-back query per script; a real
// family is matched at once. Changes nothing for any other family.
void useResolvedInterfaceFamily();

} // namespace pinloft
