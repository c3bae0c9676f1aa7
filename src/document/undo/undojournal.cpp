#include "document/undo/undojournal.h"

#include "document/undo/undofolder.h"
#include "common/trace.h"
#include "document/page/page.h"
#include "document/page/pagehost.h"
#include "document/undo/undokinds_p.h"
#include "platform/durablefile.h"

#include <QDir>
#include <QHash>
#include <QFile>

#include <algorithm>
#include <array>
#include <utility>

namespace pinloft {

namespace {

// No step the board can build comes near this; a larger file is damaged.
constexpr qint64 kMaxStepFileBytes = qint64(512) << 20;

const std::array<const UndoKind *, 6> &kinds()
{
    static const std::array<const UndoKind *, 6> all{&undoItemKind(),  &undoFigureKind(), &undoAllKind(),
                                                     &undoGroupKind(), &undoSizeKind(),   &undoDocPrefKind()};
    return all;
}

const UndoKind *kindNamed(const QString &name)
{
    for (const UndoKind *kind : kinds())
        if (name == QLatin1String(kind->name))
            return kind;
    return nullptr;
}

// The documents whose step is being replayed. What a replay changes is the step itself, so
// a step handed over meanwhile (a link reload that asks for a file) is not recorded.
QList<const Page *> &replays()
{
    static QList<const Page *> list;
    return list;
}
bool replaying(const Page &page)
{
    return replays().contains(&page);
}

// The documents gathering the steps handed over into one (a drop of many files).
QHash<const Page *, UndoStep> &gatherings()
{
    static QHash<const Page *, UndoStep> steps;
    return steps;
}

// A step of several new objects is taken back newest first, since only the newest object can
// be taken back; every other step replays in recorded order both ways.
UndoStep inReplayOrder(UndoStep step, bool undo)
{
    const auto made = [](const UndoRecord &r) {
        return r.key() == QLatin1String("makeItem") || r.key() == QLatin1String("makeFig");
    };
    if (undo && step.size() > 1 && std::all_of(step.begin(), step.end(), made))
        std::reverse(step.begin(), step.end());
    return step;
}

UndoStatus failure(Page &page, const QString &detail)
{
    TRACE(QStringLiteral("undo: ") + detail);
    if (page.pBrd)
        page.pBrd->UndoFailed(detail);
    return {false, detail};
}

// The identifier names a folder: it must be one plain path segment.
bool usableIdentifier(const QString &identifier)
{
    return !identifier.isEmpty() && identifier != QLatin1String(".") && identifier != QLatin1String("..")
           && !identifier.contains(u'/') && !identifier.contains(u'\\');
}

UndoPictures picturesOf(const Page &page, qint64 step)
{
    UndoPictures pictures;
    pictures.folder = undoPictureFolder(page);
    pictures.step = step;
    return pictures;
}

QString encodeStep(const UndoStep &step, UndoPictures &pictures, UndoFieldWriter &out)
{
    out.int32(step.size() - 1, QStringLiteral("record count"));
    for (qsizetype k = 0; k < step.size(); ++k) {
        const UndoRecord &record = step[k];
        pictures.record = k;
        const UndoKind *kind = kindNamed(record.kind());
        if (!kind)
            return QStringLiteral("a record of unknown kind \"%1\"").arg(record.kind());
        kind->put(out, record, pictures);
        if (!out.ok())
            return QStringLiteral("%1 record \"%2\": %3").arg(record.kind(), record.key(), out.error());
    }
    return {};
}

QString savePictures(const UndoPictures &pictures)
{
    if (!pictures.pending.isEmpty()) {
        if (!QDir().mkpath(pictures.folder))
            return QStringLiteral("cannot make ") + pictures.folder;
        for (const auto &[name, picture] : pictures.pending) {
            // A picture that came as a file of another format (a pasted photograph) is kept as
            // it came: the step is read back from any format, and making its PNG would hold the
            // window for seconds; the save makes it on the pool.
            const QByteArray own = picture.bytes();
            const std::optional<QByteArray> file =
                picture.hasPngFile() || own.isEmpty() ? picture.pngFile() : std::optional<QByteArray>(own);
            if (!file)
                return QStringLiteral("cannot write the picture ") + name + u' ';
            if (const Result written = durable::writeFile(pictures.folder + u'/' + name, *file, durable::Lifetime::ThisRun); !written)
                return QStringLiteral("cannot write the picture ") + name + u' ' + written.message();
        }
    }
    return {};
}

// Why a step file could not be written, for the trace.
QString stepWriteProblem(qint64 number, const durable::Writer &file)
{
    const QString why = file.errorString().isEmpty() ? QStringLiteral("a text not of its recorded length")
                                                     : file.errorString();
    return QStringLiteral("cannot write step %1: %2").arg(number).arg(why);
}

QString saveStep(const Page &page, qint64 number, const UndoFieldWriter &out, const UndoPictures &pictures)
{
    if (QString problem = savePictures(pictures); !problem.isEmpty())
        return problem;
    const QString folder = undoStepFolder(page);
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make ") + folder;
    durable::Writer file(undoStepFile(page, number), durable::Lifetime::ThisRun);
    if (!file.open() || !out.writeTo(file) || !file.commit())
        return stepWriteProblem(number, file);
    return {};
}

// Steps up to this size are read into the memory the last one was read into: a long card's
// step is megabytes, and fresh memory costs a page fault per 4 KB on every undo.
constexpr qint64 kKeptStepBuffer = qint64(64) << 20;

QString readStepFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot open ") + path;
    const qint64 size = file.size();
    if (size > kMaxStepFileBytes)
        return QStringLiteral("a step file of %1 bytes").arg(size);
    thread_local QByteArray kept;
    QByteArray fresh;
    QByteArray &buffer = size <= kKeptStepBuffer ? kept : fresh;
    buffer.resize(size);
    if (file.read(buffer.data(), size) != size)
        return QStringLiteral("cannot read ") + path;
    *bytes = buffer; // shared until the step is decoded and let go
    return {};
}

QString decodeStep(UndoFieldReader in, const UndoPictures &pictures, UndoStep *step)
{
    const qint64 last = in.lastIndex(1);
    if (in.ok() && last < 0)
        in.fail(QStringLiteral("a step without records"));
    for (qint64 k = 0; k <= last && in.ok(); ++k) {
        const QString kindText = in.pstring();
        const UndoKind *kind = kindNamed(kindText);
        if (!in.ok())
            break;
        if (!kind) {
            in.fail(QStringLiteral("a record of unknown kind \"%1\"").arg(kindText.left(40)));
            break;
        }
        UndoPictures ofRecord = pictures;
        ofRecord.record = k;
        step->append(kind->get(in, ofRecord));
    }
    return in.error();
}

// Reads step n and checks that every record can be replayed on the side; only then is
// anything changed.
UndoStatus replay(Page &page, qint64 number, bool undo)
{
    if (!usableIdentifier(page.pUndoFile) || gUndoProcessFolder().isEmpty())
        return failure(page, QStringLiteral("the document has no undo folder"));
    UndoStep step;
    QByteArray bytes;
    QString problem = readStepFile(undoStepFile(page, number), &bytes);
    if (problem.isEmpty())
        problem = decodeStep(UndoFieldReader(bytes), picturesOf(page, number), &step);
    step = inReplayOrder(std::move(step), undo);
    // Checked as the records will find the document: each object taken back leaves the one
    // before it newest.
    const qint64 items = page.pCIcnt, figures = page.pDIcnt;
    for (int k = 0; k < step.size() && problem.isEmpty(); ++k) {
        problem = kindNamed(step[k].kind())->check(page, step[k], undo);
        if (undo && step[k].key() == QLatin1String("makeItem"))
            --page.pCIcnt;
        else if (undo && step[k].key() == QLatin1String("makeFig"))
            --page.pDIcnt;
    }
    page.pCIcnt = items;
    page.pDIcnt = figures;
    if (!problem.isEmpty())
        return failure(page, QStringLiteral("step %1 not replayed: %2").arg(number).arg(problem));

    struct Replaying {
        const Page *page;
        explicit Replaying(const Page *p) : page(p) { replays().append(p); }
        ~Replaying() { replays().removeOne(page); }
    } guard(&page);
    for (const UndoRecord &record : step)
        kindNamed(record.kind())->apply(page, record, undo);
    return {};
}

} // namespace

QString undoDocumentFolder(const Page &page)
{
    return gUndoProcessFolder() + u'/' + page.pUndoFile;
}

QString undoStepFolder(const Page &page)
{
    return undoDocumentFolder(page) + u'/' + page.pUndoFile;
}

QString undoStepFile(const Page &page, qint64 step)
{
    return undoStepFolder(page) + QStringLiteral("/undo") + QString::number(step);
}

QString undoPictureFolder(const Page &page)
{
    return undoDocumentFolder(page) + QStringLiteral("/PICT");
}

namespace {

// Writes step n of the journal; the reason when it cannot be written.
QString writeStep(Page &page, qint64 number, const UndoStep &step)
{
    UndoPictures pictures = picturesOf(page, number);
    UndoFieldWriter out;
    if (QString problem = encodeStep(step, pictures, out); !problem.isEmpty())
        return problem;
    return saveStep(page, number, out, pictures);
}

enum class Unwritten { ChangeKept, ChangeRefused };

UndoStatus record(Page &page, const UndoStep &step, Unwritten unwritten)
{
    if (step.isEmpty())
        return {};
    if (replaying(page))
        return {};
    if (const auto gathering = gatherings().find(&page); gathering != gatherings().end()) {
        gathering->append(step);
        return {};
    }
    // Without an undo folder (no preference folder) nothing was ever recorded to reach back.
    if (!usableIdentifier(page.pUndoFile) || gUndoProcessFolder().isEmpty())
        return failure(page, QStringLiteral("the document has no undo folder"));
    const qint64 number = page.pUndoPos + 1;
    if (const QString problem = writeStep(page, number, step); !problem.isEmpty()) {
        const QString detail = QStringLiteral("step %1 not recorded: %2").arg(number).arg(problem);
        if (unwritten == Unwritten::ChangeRefused)
            return failure(page, detail);
        // The change is made but cannot be undone, and the steps below it would take back
        // what lies under it (the newest card made, a card's text): none is offered until
        // the next step.
        page.pUndoPos = 0;
        page.pUndoMax = 0;
        page.pUndo = false;
        page.pRedo = false;
        TRACE(QStringLiteral("undo: ") + detail);
        // Told when undo is lost, not again for each change while the disk stays full.
        if (page.pBrd && !std::exchange(page.pUndoLost, true))
            page.pBrd->UndoLost(detail);
        page.pUndoLost = true;
        return {false, detail};
    }
    page.pUndoPos = number;
    page.pUndoMax = number;
    page.pUndo = true;
    page.pRedo = false;
    page.pUndoLost = false;
    return {};
}

} // namespace

UndoStatus UndoPut(Page &page, const UndoStep &step)
{
    return record(page, step, Unwritten::ChangeKept);
}

UndoStatus UndoPutOrRefuse(Page &page, const UndoStep &step)
{
    return record(page, step, Unwritten::ChangeRefused);
}

bool undoLost(const Page &page)
{
    return page.pUndoLost;
}

void UndoGatherBegin(Page &page)
{
    gatherings().insert(&page, {});
}

UndoStatus UndoGatherEnd(Page &page)
{
    const UndoStep step = gatherings().take(&page);
    return UndoPut(page, step);
}

UndoStatus EditUndo(Page &page)
{
    if (!page.pUndo || page.pUndoPos < 1 || replaying(page))
        return {};
    UndoStatus status = replay(page, page.pUndoPos, true);
    if (!status)
        return status;
    --page.pUndoPos;
    page.pUndo = page.pUndoPos > 0;
    page.pRedo = page.pUndoPos != page.pUndoMax;
    return status;
}

UndoStatus EditRedo(Page &page)
{
    if (!page.pRedo || page.pUndoPos >= page.pUndoMax || replaying(page))
        return {};
    UndoStatus status = replay(page, page.pUndoPos + 1, false);
    if (!status)
        return status;
    ++page.pUndoPos;
    page.pUndo = page.pUndoPos > 0;
    page.pRedo = page.pUndoPos != page.pUndoMax;
    return status;
}

} // namespace pinloft
