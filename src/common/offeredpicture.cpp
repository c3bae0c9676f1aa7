#include "common/offeredpicture.h"

#include <QMimeData>

#include <algorithm>
#include <typeinfo>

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
    // A picture this program put on the clipboard or dragged is held as pixels already, in the
    // plain QMimeData it made. Another program's data comes as the platform's subclass, which
    // lists the pixel form for every picture it offers and makes it with Qt's own decoders
    // from the unchecked bytes: it is never asked for.
    if (typeid(data) == typeid(QMimeData) && data.hasImage())
        return Picture(qvariant_cast<QImage>(data.imageData()));
    return {};
}

} // namespace pinloft
