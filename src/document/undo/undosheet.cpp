// Records of the sheet as a whole: its size and bounds ("size") and the origin move ("all").
#include "document/page/page.h"
#include "document/page/pagehost.h"
#include "document/undo/undokinds_p.h"

namespace pinloft {

namespace {

// Sheet settings: width, height, then the bounds.
constexpr int kSheetWidth = 3, kSheetHeight = 4, kMaxX = 27, kMaxY = 28, kMinX = 29, kMinY = 30;

// The kind goes first because the step decoder reads it to choose the matching getter. The fields
// follow by the same layout that getSize reads with.
void putSize(UndoFieldWriter &out, const UndoRecord &record, UndoPictures &pictures)
{
    out.beginRecord(record);
    out.pstring(QStringLiteral("size"));
    writeUndoFields(out, record, undoLayout(QStringLiteral("size"), QString()), pictures);
}

UndoRecord getSize(UndoFieldReader &in, const UndoPictures &pictures)
{
    UndoRecord record;
    // The decoder has already consumed the kind string to find this function, so it is set here
    // rather than read.
    record.set(QStringLiteral("kind"), QStringLiteral("size"));
    readUndoFields(in, record, undoLayout(QStringLiteral("size"), QString()), pictures);
    return record;
}

void applySize(Page &page, const UndoRecord &r, bool undo)
{
    // Undo takes the "before" values and redo the "after" ones: v("Width") reads "beforeWidth" or
    // "afterWidth".
    const auto v = [&r, undo](const char *name) {
        return r.value(QString((undo ? QStringLiteral("before") : QStringLiteral("after")) + QLatin1String(name)))
            .toInteger();
    };
    // All six settings are in place before the board is told. Without a board they still change.
    page.pPref[kSheetWidth] = v("Width");
    page.pPref[kSheetHeight] = v("Height");
    page.pPref[kMinX] = v("Xmin");
    page.pPref[kMinY] = v("Ymin");
    page.pPref[kMaxX] = v("Xmax");
    page.pPref[kMaxY] = v("Ymax");
    if (page.pBrd)
        page.pBrd->UndoSize();
}

void putAll(UndoFieldWriter &out, const UndoRecord &record, UndoPictures &pictures)
{
    out.beginRecord(record);
    out.pstring(QStringLiteral("all"));
    out.pstringOf(QStringLiteral("key"));
    writeUndoFields(out, record, undoLayout(QStringLiteral("all"), record.key()), pictures);
}

UndoRecord getAll(UndoFieldReader &in, const UndoPictures &pictures)
{
    UndoRecord record;
    record.set(QStringLiteral("kind"), QStringLiteral("all"));
    // Must be read before the fields, since the key chooses their layout.
    in.pstringTo(record, QStringLiteral("key"));
    readUndoFields(in, record, undoLayout(QStringLiteral("all"), record.key()), pictures);
    return record;
}

void applyAll(Page &page, const UndoRecord &r, bool undo)
{
    // Records with another key pass silently, as does a page without a board.
    if (r.key() != QLatin1String("zeroMove") || !page.pBrd)
        return;
    // The record holds one move, not two states, so undo applies it negated: x = 12, y = -5 is
    // taken back by UndoZero(-12, 5).
    const qint64 x = r.value(u"x").toInteger();
    const qint64 y = r.value(u"y").toInteger();
    if (undo)
        page.pBrd->UndoZero(-x, -y);
    else
        page.pBrd->UndoZero(x, y);
}

QString nothingToCheck(const Page &, const UndoRecord &, bool)
{
    // An empty string tells the replay that there is no objection.
    return {};
}

} // namespace

const UndoKind &undoSizeKind()
{
    static const UndoKind kind{"size", putSize, getSize, nothingToCheck, applySize};
    return kind;
}

const UndoKind &undoAllKind()
{
    static const UndoKind kind{"all", putAll, getAll, nothingToCheck, applyAll};
    return kind;
}

} // namespace pinloft
