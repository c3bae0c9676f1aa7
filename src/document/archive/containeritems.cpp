#include "document/archive/containeritems.h"

#include "platform/binarystream.h"
#include "common/styledtext.h"

namespace pinloft {

namespace {

// CR becomes LF in the texts of the runs only: the string's sizes and colours are binary
// and a byte 13 there is a number, not a line end. Each text keeps its length.
bool unifyLineEnds(StyledText &styled)
{
    bool changed = false;
    for (StyleRun &run : styled.runs) {
        if (run.text.contains(u'\r')) {
            run.text.replace(u'\r', u'\n');
            changed = true;
        }
    }
    return changed;
}

std::optional<OldItem> readItem(BinaryReader &in, bool &unified)
{
    std::optional<QByteArray> field[10];
    for (auto &f : field)
        f = in.readPString();
    if (!in.ok())
        return std::nullopt;
    OldItem item;
    ItemRecord &r = item.record;
    const QString kind = QString::fromLatin1(*field[0]);
    r.kind = kind;
    r.gno = gOldNumber(*field[1]);
    r.frame = gOldNumber(*field[2]);
    r.bkclr = gOldNumber(*field[3]);
    r.locked = gOldFlag(*field[4]);
    r.uflg = gOldNumber(gOldField(*field[5], '\t', 1));
    if (kind == u"textFile") {
        const QByteArray encoding = gOldField(*field[5], '\t', 2);
        r.enco = encoding.isEmpty() ? QStringLiteral("auto") : QString::fromUtf8(encoding);
    }
    r.x = gOldNumber(*field[6]);
    r.y = gOldNumber(*field[7]);
    r.w = gOldNumber(*field[8]);
    r.h = gOldNumber(*field[9]);
    r.selected = false;
    r.setEffect(false);

    if (kind == u"text") {
        const std::optional<QByteArray> styledString = in.readBytes32();
        // The second run of a text card is not used by this program: the styled-text string
        // before it holds the card's text and styles.
        const std::optional<QByteArray> second = in.readBytes32();
        if (!styledString || !second)
            return std::nullopt;
        bool whole = false;
        StyledText styled = gStyleSet(*styledString, &whole);
        if (whole && unifyLineEnds(styled)) {
            unified = true;
            r.setStyle(gStyleGet(styled));
        } else {
            r.setStyle(*styledString);
        }
        r.item = styled.text();
    }
    if (!gReadOldItemTail(in, item))
        return std::nullopt;
    return item;
}

std::optional<FigureRecord> readFigure(BinaryReader &in)
{
    std::optional<QByteArray> field[9];
    for (auto &f : field)
        f = in.readPString();
    if (!in.ok())
        return std::nullopt;
    FigureRecord figure;
    figure.kind = QString::fromLatin1(*field[0]);
    figure.gno = gOldNumber(*field[1]);
    figure.color = gOldNumber(*field[2]);
    figure.pen = gOldNumber(*field[3]);
    figure.colorF = gOldFill(*field[4]);
    figure.x1 = gOldNumber(*field[5]);
    figure.y1 = gOldNumber(*field[6]);
    figure.x2 = gOldNumber(*field[7]);
    figure.y2 = gOldNumber(*field[8]);
    figure.selected = false;
    return figure;
}

} // namespace

std::optional<ContainerItems> gReadContainerItems(const QByteArray &file)
{
    BinaryReader in(file);
    ContainerItems out;
    // Appended as read, never reserved from a count.
    const std::optional<qint32> itemCount = in.readInt32();
    for (qint32 i = 0; itemCount && i < *itemCount; ++i) {
        bool unified = false;
        std::optional<OldItem> item = readItem(in, unified);
        if (!item)
            return std::nullopt;
        out.lineEndsUnified += unified ? 1 : 0;
        out.items.append(std::move(*item));
    }
    const std::optional<qint32> figureCount = in.readInt32();
    for (qint32 i = 0; figureCount && i < *figureCount; ++i) {
        std::optional<FigureRecord> figure = readFigure(in);
        if (!figure)
            return std::nullopt;
        out.figures.append(std::move(*figure));
    }
    if (!in.ok())
        return std::nullopt;
    return out;
}

} // namespace pinloft
