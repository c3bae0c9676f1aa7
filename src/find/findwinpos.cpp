/*
 * Keeps the window's place as a short list of integers and turns it back into a usable rectangle.
 * OpenWinPos gives the raw values, gFindWinRect takes the first four if they form a real size, and
 * gKeepOnScreen fits the result to the screens. Values after the fourth stay in the list for the
 * caller.
 */
#include "find/findwinpos.h"

#include "platform/binarystream.h"
#include "platform/durablefile.h"
#include "platform/extattr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace pinloft {

namespace {

constexpr qint64 kMaxFileSize = 4096;
constexpr qint32 kMaxValues = 64;
constexpr qsizetype kPlaceValues = 4;
const QByteArray kTag = QByteArrayLiteral("findWin");

} // namespace

std::optional<QList<qint64>> OpenWinPos(const QString &folder)
{
    QFile file(QDir(folder).filePath(kFindWinPosFile));
    if (!file.exists() || file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    BinaryReader in(file.readAll());
    // The tag is not examined: only the values matter.
    in.readPString();
    const std::optional<qint32> count = in.readInt32();
    // The lower bound also rejects negative counts; the upper one limits the loop below.
    if (!count || *count < kPlaceValues || *count > kMaxValues)
        return std::nullopt;
    QList<qint64> values;
    for (qint32 i = 0; i < *count; ++i) {
        const std::optional<qint32> v = in.readInt32();
        if (!v)
            return std::nullopt;
        values.append(*v);
    }
    return values;
}

bool SaveWinPos(const QString &folder, const QRect &window, qint64 splitterTop)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QByteArray bytes;
    BinaryWriter out(&bytes);
    out.writePString(kTag);
    // Must equal the number of values written below, since OpenWinPos gives up when fewer follow.
    // The total is 8 bytes of tag, 4 of count and 5 * 4 of values: 32.
    out.writeInt32(5);
    // Out-of-range values saturate instead of wrapping.
    for (const qint64 v : {qint64(window.left()), qint64(window.top()), qint64(window.width()),
                           qint64(window.height()), splitterTop})
        out.writeInt32(qint32(std::clamp<qint64>(v, INT32_MIN, INT32_MAX)));
    const QString path = QDir(folder).filePath(kFindWinPosFile);
    // The preference file type: type "pref", creator "qWv1", where the file system keeps it.
    QByteArray info(32, '\0');
    info.replace(0, 8, "prefqWv1");
    return bool(durable::writeFile(path, bytes, extattr::kFinderInfo, info));
}

std::optional<QRect> gFindWinRect(const QList<qint64> &values)
{
    if (values.size() < kPlaceValues || values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
}

QRect gKeepOnScreen(const QRect &place, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return place;
    QRect best = screens.first();
    // Starting below zero lets the first screen win even with no overlap; the strict comparison
    // keeps the earlier screen on a tie.
    qint64 bestArea = -1;
    for (const QRect &s : screens) {
        const QRect overlap = s.intersected(place);
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = s;
        }
    }
    QRect r = place;
    r.setWidth(std::min(r.width(), best.width()));
    r.setHeight(std::min(r.height(), best.height()));
    // QRect::right() is left + width - 1, hence the + 1: on a screen 1920 wide from 0, a window
    // 402 wide goes no further right than 1919 - 402 + 1 = 1518. The size is cut first because
    // std::clamp needs a lower bound not above the upper.
    r.moveLeft(std::clamp(r.left(), best.left(), best.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), best.top(), best.bottom() - r.height() + 1));
    return r;
}

} // namespace pinloft
