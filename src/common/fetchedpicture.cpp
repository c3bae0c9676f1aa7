#include "common/fetchedpicture.h"

#include <QGuiApplication>
#include <QMimeData>

#include <typeinfo>

namespace pinloft {

namespace {
// As long as the owner may stay silent before the paste gives up, as Qt's clipboard waits.
constexpr std::chrono::seconds kSilence{5};
} // namespace

QStringList clipboardPictureTypesToFetch(const QMimeData &data)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || typeid(data) == typeid(QMimeData))
        return {};
    QStringList types;
    for (const QString &format : data.formats()) {
        if (format.startsWith(QLatin1String("image/")))
            types.append(format);
    }
    return types;
}

FetchedPicture fetchClipboardPicture(const QStringList &types, const std::function<bool()> &stop)
{
    // Qt's X11 connection is to the display DISPLAY names, or that of its -display option,
    // which this program is never given.
    const QByteArray display = qgetenv("DISPLAY");
    FetchedPicture fetched;
    for (const QString &type : types) {
        const SelectionBytes got = fetchSelection(display, QByteArrayLiteral("CLIPBOARD"), type.toLatin1(), kSilence, stop);
        fetched.outcome = got.outcome;
        if (got.outcome == SelectionBytes::Outcome::Received) {
            fetched.picture = Picture::fromBytes(got.bytes);
            if (!fetched.picture.isNull())
                return fetched;
        } else if (got.outcome != SelectionBytes::Outcome::Refused) {
            return fetched;
        }
    }
    return fetched;
}

} // namespace pinloft
