#include "document/page/rsrcpictures.h"

#include "common/bundletools.h"
#include "document/page/page.h"
#include "common/quickdraw/quickdrawpict.h"
#include "platform/picturebytes.h"

#include <QBuffer>
#include <QImageReader>

#include <functional>

namespace pinloft {

namespace {

constexpr qint64 kFirstResource = 1128;

// Every numbered resource of the type, handed to the k-th item of the kind.
void attach(Page &page, const QByteArray &type, const QString &kind,
            const std::function<void(ItemRecord &, const std::optional<QByteArray> &)> &store)
{
    const auto resources = gGetResourceFork(page.pDoc, type);
    if (!resources)
        return;
    qint64 k = 0;
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        ItemRecord &item = page.pCItem[n];
        if (item.kind.value_or(QString()) != kind)
            continue;
        const qint64 number = kFirstResource + k;
        ++k;
        // Resource numbers end at 32767; items beyond have no resource.
        std::optional<QByteArray> data;
        if (number <= 32767 && resources->contains(qint16(number)))
            data = resources->value(qint16(number));
        store(item, data);
    }
}

QImage imageFrom(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(picturebytes::bounded(bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace

QImage gOldPictImage(const QByteArray &pict)
{
    if (pict.isEmpty())
        return {};
    // Some resources hold a picture file of a known format as it stands.
    QImage image = imageFrom(pict);
    if (!image.isNull())
        return image;
    // A QuickDraw drawing of bitmaps, as pictures pasted on a Mac are kept.
    image = pict::decode(pict);
    if (!image.isNull())
        return image;
    // A compressed picture carries its image whole after its descriptions: the first
    // JPEG or PNG stream that decodes is it. A few tries each, so that a drawing whose
    // bytes happen to hold the marks many times is not decoded over and over.
    static const QByteArray kStarts[] = {QByteArray("\xFF\xD8\xFF", 3), QByteArray("\x89PNG\r\n\x1A\n", 8)};
    constexpr int kTries = 4;
    for (const QByteArray &start : kStarts) {
        int tries = 0;
        for (qsizetype at = pict.indexOf(start); at >= 0 && tries < kTries; at = pict.indexOf(start, at + 1), ++tries) {
            image = imageFrom(pict.mid(at));
            if (!image.isNull())
                return image;
        }
    }
    return {};
}

void LoadOldBoardRscsP(Page &page)
{
    attach(page, "PICT", QStringLiteral("pict"), [](ItemRecord &item, const std::optional<QByteArray> &data) {
        QImage picture = data ? gOldPictImage(*data) : QImage();
        if (picture.isNull())
            item.setPict(std::nullopt);
        else
            item.setPict(std::move(picture));
    });
}

void LoadOldBoardRscsS(Page &page)
{
    attach(page, "styl", QStringLiteral("text"), [](ItemRecord &item, const std::optional<QByteArray> &data) {
        item.setStyle(data.value_or(QByteArray()));
    });
}

} // namespace pinloft
