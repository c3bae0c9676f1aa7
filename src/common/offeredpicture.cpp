#include "common/offeredpicture.h"

#include <QMimeData>

#include <algorithm>

namespace pinloft {

bool offersPicture(const QMimeData &data)
{
    if (data.hasImage())
        return true;
    const QStringList formats = data.formats();
    return std::any_of(formats.cbegin(), formats.cend(),
                       [](const QString &format) { return format.startsWith(QLatin1String("image/")); });
}

Picture offeredPicture(const QMimeData &data)
{
    const QStringList formats = data.formats();
    for (const QString &format : formats) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        const Picture picture = Picture::fromBytes(data.data(format));
        if (!picture.isNull())
            return picture;
    }
    // A picture put on the clipboard or dragged by this program is held as pixels already.
    if (formats.contains(QLatin1String("application/x-qt-image")))
        return Picture(qvariant_cast<QImage>(data.imageData()));
    return {};
}

} // namespace pinloft
