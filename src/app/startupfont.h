#pragma once
// The choice of the default font at start-up.
#include <QString>

namespace pinloft {

// "system" when a font of that name is installed, else the "Osaka" fallback; when that gives
// nothing either (no such font and no substitute yet), fontconfig's default Japanese font.
// Never empty.
QString GetSystemFont();

// The name itself, unless it is "Osaka" and no font of that name exists: then the
// substitute gPrefS(16).
QString gFontOsakaAlt(const QString &name);

// The family fontconfig picks for Japanese text; a generic family when it picks none.
QString defaultJapaneseFont();

} // namespace pinloft
