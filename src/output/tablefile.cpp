/*
 * Reads a table file into a Tabulo and decodes its column attributes, ready for drawing or HTML.
 * The stream holds a header, numeric settings, text settings, column words with headings, colours,
 * cells and one integer per row, and is read strictly in that order. Both entry points run
 * InitVal, LoadFile and LoadFileRowInfo before DrawList or HTMLList, and return an empty result
 * when loading fails. LoadFileRowInfo depends on the pRinfo words that LoadFrom stores.
 */
#include "output/tablefile.h"

#include "platform/binarystream.h"
#include "common/cautiondlg.h"
#include "common/conversions.h"
#include "common/numberscan.h"
#include "common/textencoding.h"
#include "common/trace.h"
#include "platform/regularfile.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace pinloft {

namespace {

const QString kCannotOpen = QStringLiteral("Tabuloファイルを開けません。");
const QString kStopReading = QStringLiteral("読み込みを中止します。");
const QString kBadVersion = QStringLiteral("このバージョンでは読み込めないフォーマットです。");
// A table file holds cell texts and row settings: a few megabytes at most.
constexpr qint64 kMaxTableFile = qint64(64) << 20;

// What is left to read; every count read from the file is checked against it, so a damaged
// count is refused before anything is allocated for it.
qint64 remaining(const QIODevice &device)
{
    // A sequential device has no usable size or position, so only the bytes waiting in it can be
    // counted.
    return device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
}

qint64 truncToInt64(double value)
{
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these cases
    // are settled first. The limit 9.2e18 lies just below 2^63, about 9.223e18.
    if (std::isnan(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

} // namespace

double tabuloTextValue(const QByteArray &text)
{
    const NumberSpan span = gScanNumber(text, false);
    if (!span.found)
        return 0;
    bool ok = false;
    const double value = text.mid(span.start, span.end - span.start).toDouble(&ok);
    return ok ? value : 0;
}

QString tabuloText(const QByteArray &stored)
{
    return QString::fromUtf8(gEncText(stored, QStringLiteral("Shift-JIS"), QStringLiteral("UTF-8")));
}

Tabulo::Tabulo() = default;

void Tabulo::InitVal()
{
    pHmargin = 4;
    pHeadH = 20;
}

qint64 Tabulo::pref(qint64 index) const
{
    // Before a load pPref has a single entry, so columns() and rows() are both 0 through this
    // check.
    return index >= 0 && index < pPref.size() ? pPref[index] : 0;
}

QByteArray Tabulo::prefS(qint64 index) const
{
    return index >= 0 && index < pPrefS.size() ? pPrefS[index] : QByteArray();
}

void Tabulo::cautionOf(const QString &message, const QString &explanation) const
{
    if (caution) {
        caution(message, explanation);
        return;
    }
    gCautionDlg1(nullptr, message, explanation);
}

bool Tabulo::LoadFile(const QString &file)
{
    QFile stream;
    if (regularfile::open(stream, file, kMaxTableFile) != regularfile::Status::Ok) {
        cautionOf(kCannotOpen, kStopReading);
        return false;
    }
    return LoadFrom(stream);
}

bool Tabulo::LoadFrom(QIODevice &device)
{
    BinaryReader in(&device);
    // What was read before the damage stays in the object, so after a failed load its fields may
    // be partly filled and must not be drawn.
    const auto damaged = [&] {
        TRACE(QStringLiteral("Tabulo: damaged table file"));
        cautionOf(kCannotOpen, kStopReading);
        return false;
    };

    const auto header = in.readPString();
    if (!header)
        return damaged();
    // The version is the second field between colons. A header without a colon gives an empty
    // version, which counts as 0 and is refused below if the table has columns.
    const QList<QByteArray> fields = header->split(':');
    const QByteArray version = fields.size() > 1 ? fields[1] : QByteArray();

    const auto n = in.readInt32();
    // Settings 1 and 2 give the table's size: a file without them is no table.
    if (!n || *n < 3 || *n > remaining(device))
        return damaged();
    // One entry more than the file holds; the last stays 0. With n = 3, indexes 0 to 2 come from
    // the file.
    pPref = QList<qint64>(*n + 1, 0);
    for (qint32 i = 0; i < *n; ++i) {
        const auto text = in.readPString();
        if (!text)
            return damaged();
        pPref[i] = truncToInt64(tabuloTextValue(*text));
    }

    const auto m = in.readInt32();
    if (!m || *m < 0 || *m > remaining(device))
        return damaged();
    pPrefS = QList<QByteArray>(*m + 1);
    for (qint32 i = 0; i < *m; ++i) {
        const auto text = in.readPString();
        if (!text)
            return damaged();
        pPrefS[i] = *text;
    }

    const qint64 c = columns();
    const qint64 r = rows();
    if (r < 0)
        return damaged();
    pRinfo.clear();
    pHeading.clear();
    if (c <= 0) {
        // No row data follows to vouch for the row count; no picture could be that high.
        if (r > kMaxPictureSide)
            return damaged();
        // Drops cells and colours of an earlier load. This return comes before the version check,
        // so a table without columns loads whatever its version.
        pCell = {};
        pTcolor = {};
        return true;
    }
    if (tabuloTextValue(version) != 1) {
        cautionOf(kBadVersion, QString());
        return false;
    }
    // Each column takes at least 12 bytes (attribute, heading length, colour) and each cell 4.
    const qint64 left = remaining(device);
    // Dividing instead of multiplying keeps huge counts from overflowing. With 1200 bytes left and
    // 50 rows, the first test allows 100 columns and the second 1200 / 4 / 50 = 6. The r > 0 test
    // also prevents a division by zero.
    if (c > left / 12 || (r > 0 && c > left / 4 / r))
        return damaged();

    for (qint64 j = 0; j < c; ++j) {
        const auto word = in.readInt32();
        const auto heading = in.readBytes32();
        if (!word || !heading)
            return damaged();
        pRinfo.append(*word);
        pHeading.append(*heading);
    }
    pTcolor = QList<qint64>(c, 0);
    for (qint64 j = 0; j < c; ++j) {
        const auto colour = in.readInt32();
        if (!colour)
            return damaged();
        pTcolor[j] = *colour;
    }
    pCell = QList<QList<QByteArray>>(r, QList<QByteArray>(c));
    for (qint64 row = 0; row < r; ++row) {
        for (qint64 j = 0; j < c; ++j) {
            const auto text = in.readBytes32();
            if (!text)
                return damaged();
            pCell[row][j] = *text;
        }
    }
    for (qint64 row = 0; row < r; ++row) {
        // The value of each row's integer is not kept; reading it only proves that the file is
        // complete.
        if (!in.readInt32())
            return damaged();
    }
    return true;
}

void Tabulo::LoadFileRowInfo()
{
    const qint64 c = columns();
    if (c < 1)
        return;
    pColumnWidth = QList<qint64>(c, 0);
    pTalign = QList<qint64>(c, 0);
    pTalignOff = QList<qint64>(c, 0);
    pBold = QList<bool>(c, false);
    pItalic = QList<bool>(c, false);
    pUnderline = QList<bool>(c, false);
    pCellKind = QList<qint64>(c, 0);
    pTotWidth = 0;
    for (qint64 j = 0; j < c; ++j) {
        const qint64 word = pRinfo[j];
        // The two numbers given to gBitR are a field's first bit and its length. Four bits can
        // hold up to 15, so an alignment outside 1 to 3 becomes 0 and later code sees only 0 to 3.
        const qint64 align = gBitR(word, 0, 4);
        pTalign[j] = align >= 1 && align <= 3 ? align : 0;
        pBold[j] = gBitR(word, 4, 1) == 1;
        pItalic[j] = gBitR(word, 5, 1) == 1;
        pUnderline[j] = gBitR(word, 6, 1) == 1;
        pCellKind[j] = gBitR(word, 7, 2);
        pTalignOff[j] = gBitR(word, 9, 6);
        pColumnWidth[j] = gBitR(word, 16, 16);
        // The sum becomes the TABLE width in HTMLList.
        pTotWidth += pColumnWidth[j];
    }
}

QImage Tabulo::OpenAsTabulo(const QString &file)
{
    // Sets the margin and heading height, which do not come from the file and are 0 until then.
    InitVal();
    if (!LoadFile(file))
        return QImage();
    LoadFileRowInfo();
    return DrawList();
}

QString Tabulo::OpenAsTabuloHTML(const QString &file)
{
    InitVal();
    if (!LoadFile(file))
        return QString();
    LoadFileRowInfo();
    return HTMLList();
}

} // namespace pinloft
