// libFuzzer target for the readers of older clip sets and of the binder: the clip sets' record
// stream, alone and as a plain file with its pictures in the resource fork of its AppleDouble
// header file; the settings and previews of older documents that the binder sizes its
// thumbnails by; and the binder's undo steps. The first byte picks the reader; the rest is the
// data. Besides "no crash, no hang", it checks that a reader never yields more than the bytes
// it was given could hold.
#include "binder/binderscan.h"
#include "binder/binderundo.h"
#include "document/page/documentfile.h"
#include "document/page/documentkind.h"
#include "parts/clipset.h"
#include "parts/partentry.h"
#include "platform/container.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace pinloft;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    check(dir.isValid());
    return dir;
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = folder().filePath(name);
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    return path;
}

// Two files from one input: a 16-bit big-endian length, that many bytes of the first (as many
// as there are), the rest the second.
std::pair<QByteArray, QByteArray> split(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return {};
    const qsizetype length = qMin<qsizetype>((uchar(bytes[0]) << 8) | uchar(bytes[1]), bytes.size() - 2);
    return {bytes.mid(2, length), bytes.mid(2 + length)};
}

// A stream holds its header's length byte, three counts and at least three counted strings an
// entry; the palette's arrays always match its count.
void checkLoaded(const ClipSet &set, ClipSetLoad load, qsizetype streamSize)
{
    if (load == ClipSetLoad::Unreadable) {
        check(set.pCIcnt == 0);
        return;
    }
    check(set.pCItem.size() == set.pCIcnt + 1 && set.pCId.size() == set.pCIcnt + 1);
    check(1 + 3 * 4 + set.pCIcnt * 3 <= streamSize);
}

// Each thumbnail a palette keeps is one cell.
void checkThumbs(const ClipSet &set)
{
    for (qint64 i = 1; i <= set.pCIcnt; ++i) {
        const PartEntry &e = set.pCItem[i];
        check(!e.thumb || e.thumb->isNull() || e.thumb->size() == QSize(40, 30));
    }
}

void clipSetStream(const QByteArray &bytes, bool drawThumbs)
{
    ClipSet set;
    const ClipSetLoad load = set.LoadContentBinBytes(bytes);
    checkLoaded(set, load, bytes.size());
    if (load == ClipSetLoad::Loaded && drawThumbs) {
        set.ResetItemPos();
        set.RestoreThumbnail();
        checkThumbs(set);
    }
}

// The oldest single-file clip set: the stream as the file, its pictures in the header file.
void clipSetFile(const QByteArray &bytes)
{
    const auto [stream, header] = split(bytes);
    const QString path = writeFile(QStringLiteral("Fennik"), stream);
    writeFile(QStringLiteral("._Fennik"), header);
    ClipSet set;
    const ClipSetLoad load = set.LoadContent(path, set.decideForm(path));
    checkLoaded(set, load, stream.size());
    checkThumbs(set);
}

void checkSheetSize(bool read, qint64 w, qint64 h)
{
    constexpr qint64 most = std::numeric_limits<qint32>::max() / 5;
    check(read || (w == -1 && h == -1));
    check((w == -1 && h == -1) || (qAbs(w) <= most && qAbs(h) <= most));
}

// The oldest document format by its scrambled header, as the binder sizes it.
void oldestDocument(const QByteArray &bytes)
{
    const QString path = writeFile(QStringLiteral("oldest"), bytes);
    (void)gOldestHeaderAtStart(path);
    qint64 w = -1, h = -1;
    checkSheetSize(MakeItemGetWH2(path, w, h), w, h);
}

// A container of named files, alone and as the data file of an older package.
void containerDocument(const QByteArray &bytes)
{
    const QByteArray volume = QByteArray(container::kMark, container::kMarkSize) + bytes;
    const QString single = writeFile(QStringLiteral("single.pnl"), volume);
    qint64 w = -1, h = -1;
    checkSheetSize(MakeItemGetWH1(single, w, h), w, h);
    const QString package = folder().filePath(QStringLiteral("older.pnld"));
    check(QDir().mkpath(package));
    writeFile(QStringLiteral("older.pnld/DataFork"), volume);
    w = h = -1;
    checkSheetSize(MakeItemGetWH3(package, w, h), w, h);
}

// An older single file with its AppleDouble header file, read as the binder reads a folder
// item: its codes, comment, preview and sheet size.
void binderEntry(const QByteArray &bytes)
{
    const auto [data, header] = split(bytes);
    const QString path = writeFile(QStringLiteral("doc"), data);
    writeFile(QStringLiteral("._doc"), header);
    const DocumentFile item = DocumentFile::of(path);
    const QSize size = gBinderPreviewSize(item);
    const QImage preview = gBinderPreview(path);
    check(size == (preview.isNull() ? QSize() : preview.size()));
    BinderModel model;
    QStringList unknown;
    LoadContent2(model, item, &unknown);
    check(model.pCIcnt == 1 && model.pCItem.size() == 2 && model.pCId.size() == 2);
    check(model.pCItem[1].pict == size.isValid());
}

// An undo step: every record holds its kind and key lengths, every name a length and every
// position four bytes. What it decodes to encodes back to a step that decodes the same.
void undoStep(const QByteArray &bytes)
{
    const std::optional<BinderUndoStep> step = decodeBinderStep(bytes);
    if (!step)
        return;
    qint64 held = 4;
    for (const BinderUndoRecord &r : *step)
        held += 8 + 4 * (r.nameB.size() + r.nameA.size() + r.noB.size() + r.noA.size());
    check(held <= bytes.size());
    const QByteArray encoded = encodeBinderStep(*step);
    const std::optional<BinderUndoStep> again = decodeBinderStep(encoded);
    check(again && encodeBinderStep(*again) == encoded);

    // Replayed on a binder of three entries, either side leaves a display order of them.
    for (const bool undo : {true, false}) {
        BinderModel model;
        for (qint64 n = 1; n <= 3; ++n) {
            model.pCItem.append(BinderEntry{});
            model.pCId.append(n);
        }
        model.pCIcnt = 3;
        (void)applyBinderStep(model, *step, undo);
        check(model.pCItem.size() == 4 && model.pCId.size() == 4);
        for (qint64 p = 1; p <= 3; ++p)
            check(model.pCId[p] >= 1 && model.pCId[p] <= 3);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "clipset_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // thumbnails draw text, and text needs fonts
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 7) {
    case 0:
        clipSetStream(bytes, false);
        break;
    case 1:
        clipSetStream(bytes, true);
        break;
    case 2:
        clipSetFile(bytes);
        break;
    case 3:
        oldestDocument(bytes);
        break;
    case 4:
        containerDocument(bytes);
        break;
    case 5:
        binderEntry(bytes);
        break;
    case 6:
        undoStep(bytes);
        break;
    }
    return 0;
}
