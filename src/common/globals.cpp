/*
 * Turns the operating system's version into one comparable number with flags derived from it, and
 * offers a sixtieth-second clock. Start-up calls go from gGetOSInfo through gGetOSInfoFrom to
 * gOSverOf, and the results stay in the shared globals.
 */
#include "common/globals.h"

#include <QElapsedTimer>
#include <QOperatingSystemVersion>
#include <QStringList>

namespace pinloft {

qint64 gOSverOf(const QString &productVersion)
{
    const QStringList fields = productVersion.split(QLatin1Char('.'));
    const auto field = [&fields](int i) -> qint64 {
        if (i >= fields.size())
            return 0;
        // The leading number of the field, fraction dropped; none gives 0.
        const QString text = fields.at(i).trimmed();
        qsizetype end = 0;
        while (end < text.size() && text.at(end).isDigit() && end < 9)
            ++end;
        return text.left(end).toLongLong();
    };
    // A missing minor counts as 0: "26" gives 2600, "15.6.1" gives 1506.
    return field(0) * 100 + field(1);
}

void gGetOSInfoFrom(const QString &productVersion)
{
    gOSver = gOSverOf(productVersion);
    if (gOSver >= 1016)
        gBigSur = true;
    if (gOSver >= 2600)
        gTahoe = true;
}

void gGetOSInfo()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    if (current.type() == QOperatingSystemVersion::MacOS)
        gGetOSInfoFrom(QStringLiteral("%1.%2").arg(current.majorVersion()).arg(current.minorVersion()));
    else
        gGetOSInfoFrom(QString());
}

qint64 gTickCount()
{
    // The clock starts at the first call, so use differences between counts.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Multiplying first keeps the fraction: 50 ms gives 3 ticks.
    return timer.elapsed() * 60 / 1000;
}

} // namespace pinloft
