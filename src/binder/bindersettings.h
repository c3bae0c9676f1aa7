#pragma once
// The settings of one binder: hiding prefix, caption font, background, caption mode, print
// header and footer and export form. They start from the application's binder settings and
// are overlaid by the binder's own settings file, a ten-line text file named with the prefix
// followed by "pref" in the binder folder.
#include "platform/result.h"

#include <QRect>
#include <QString>

namespace pinloft {

struct BinderSettings {
    QString pPrefix;
    QString pFname;
    qint64 pFsize = 12;
    qint64 pBkClr = 0;
    qint64 captionRow = 0; // 0 file names, 1 Finder comments
    qint64 pHead = 0;      // ones: file name, tens: date, hundreds: page
    QString pFoot;
    qint64 pHTMmode = 0;
    bool pHTMttl = true;
    QString refusedPrefix; // a prefix of the file that is no plain name; the default stands

    // The application's binder settings; the caption mode is the first row.
    static BinderSettings InitPref();
    // Overlays the file named with pPrefix in the folder; false (nothing changed) when there
    // is none or it cannot be read.
    bool LoadPref(const QString &folder);
    // Writes the ten lines whole under the current prefix; refused for a prefix that is no
    // plain name.
    Result SavePref(const QString &folder, const QRect &pane) const;
};

// Files above this size are not binder settings files and are ignored.
inline constexpr qint64 kBinderPrefMaxBytes = 64 * 1024;

// Whether a prefix can begin a file name in the binder folder: no separator, no "..", no NUL.
bool gBinderPrefixUsable(const QString &prefix);
// The settings file's name for a prefix.
QString gBinderPrefName(const QString &prefix);
// The file's lines applied over settings (the reader's rules, without the file).
void ApplyPrefLines(const QStringList &lines, BinderSettings &settings);
// The leading decimal number of a line; 0 when it has none; held at the ends of the range.
qint64 gBinderPrefNumber(const QString &line);

} // namespace pinloft
