/*
 * Carries a binder's settings between the application's preferences, a text file in the binder
 * folder and memory. InitPref comes first, as its prefix decides which file LoadPref opens.
 * LoadPref cuts that file into lines and ApplyPrefLines lays them over the current values by
 * position. SavePref writes the same positions back, so a change to the line order has to be made
 * in both.
 */
#include "binder/bindersettings.h"

#include "common/appsettings.h"
#include "common/conversions.h"
#include "common/typecodes.h"
#include "platform/durablefile.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QStringList>

#include <limits>

namespace pinloft {

BinderSettings BinderSettings::InitPref()
{
    const AppSettings &app = gAppSettings();
    BinderSettings s;
    s.pPrefix = app.gPrefS[prefS::BinderHidePrefix];
    s.pFname = app.gPrefS[prefS::BinderFont];
    s.pFsize = app.gPref[pref::BinderFontSize];
    s.pBkClr = app.gPref[pref::BinderBackground];
    s.pHead = app.gPref[pref::BinderHeader];
    s.pFoot = app.gPrefS[prefS::BinderFooter];
    s.pHTMmode = app.gPref[pref::BinderOutput];
    s.pHTMttl = gConvIB(app.gPref[pref::BinderTitle], false);
    return s;
}

bool gBinderPrefixUsable(const QString &prefix)
{
    // An empty prefix passes and gives the plain name "pref"; "a..b" is refused although it holds
    // no separator.
    return !prefix.contains(QLatin1Char('/')) && !prefix.contains(QLatin1String("..")) && !prefix.contains(QChar(0));
}

QString gBinderPrefName(const QString &prefix)
{
    return prefix + QStringLiteral("pref");
}

qint64 gBinderPrefNumber(const QString &line)
{
    const QString text = line.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // isDigit also accepts digits of other scripts, so the code is held below 128 to keep the
    // subtraction of '0' right. Reading stops at the first other character: "12pt" gives 12.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        const int digit = text[i].unicode() - '0';
        // Tested before multiplying, so the product cannot overflow: at 922337203685477580 a
        // further 8 exceeds the limit of 922337203685477579 and yields kMax, which then stays for
        // later digits.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

void ApplyPrefLines(const QStringList &lines, BinderSettings &s)
{
    // Line 1 (the pane's place) is not used; a missing line keeps its value.
    const auto line = [&](qsizetype n) { return lines.value(n - 1); };
    // The number of lines is tested, not their text: a line that is present but blank still
    // overwrites, a number with 0.
    const qsizetype count = lines.size();
    // The prefix names the settings file: one that could lead out of the folder is refused.
    if (count >= 2 && gBinderPrefixUsable(line(2)))
        s.pPrefix = line(2);
    else if (count >= 2)
        s.refusedPrefix = line(2);
    if (count >= 3)
        s.pFname = line(3);
    if (count >= 4)
        s.pFsize = gBinderPrefNumber(line(4));
    if (count >= 5)
        s.pBkClr = gBinderPrefNumber(line(5));
    if (count >= 6)
        s.captionRow = gBinderPrefNumber(line(6));
    if (count >= 7)
        s.pHead = gBinderPrefNumber(line(7));
    if (count >= 8)
        s.pFoot = line(8);
    if (count >= 9)
        s.pHTMmode = gBinderPrefNumber(line(9));
    if (count >= 10)
        s.pHTMttl = gConvIB(gBinderPrefNumber(line(10)), false);
}

bool BinderSettings::LoadPref(const QString &folder)
{
    const regularfile::Result file = regularfile::read(QDir(folder).filePath(gBinderPrefName(pPrefix)), kBinderPrefMaxBytes);
    if (!file.ok())
        return false;
    QString text = QString::fromUtf8(file.bytes);
    // Pairs go first; replacing lone returns first would turn "\r\n" into two breaks and shift the
    // later lines down.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The final break leaves an empty last element; if it were kept, a nine-line file would count
    // ten and its title flag would be read as 0.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    ApplyPrefLines(lines, *this);
    return true;
}

Result BinderSettings::SavePref(const QString &folder, const QRect &pane) const
{
    const BinderSettings &s = *this;
    if (!gBinderPrefixUsable(s.pPrefix))
        return Result::failure(QStringLiteral("非表示とする書類の先頭文字には、ファイル名に使える文字を指定してください。"), s.pPrefix);
    const QString path = QDir(folder).filePath(gBinderPrefName(s.pPrefix));
    const QStringList lines{
        QStringLiteral("%1\t%2\t%3\t%4").arg(pane.left()).arg(pane.top()).arg(pane.width()).arg(pane.height()),
        s.pPrefix,
        s.pFname,
        QString::number(s.pFsize),
        QString::number(s.pBkClr),
        QString::number(s.captionRow),
        QString::number(s.pHead),
        s.pFoot,
        QString::number(s.pHTMmode),
        QString::number(gConvBI(s.pHTMttl, false)),
    };
    if (Result written = durable::writeFile(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()); !written)
        return written;
    FolderItemEx::gSetType(path, QStringLiteral("pref"));
    return Result::success();
}

} // namespace pinloft
