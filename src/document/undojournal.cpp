#include "document/undojournal.h"

#include "document/undofolder.h"
#include "common/encodepicture.h"
#include "common/trace.h"
#include "document/page.h"
#include "document/pagehost.h"
#include "document/undokinds_p.h"
#include "document/undowriter_p.h"
#include "platform/durablefile.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace pinloft {

namespace {

// No step the board can build comes near this; a larger file is damaged.
constexpr qint64 kMaxStepFileBytes = qint64(512) << 20;
// Steps from this size on (a long card's texts) are written on the writer thread.
constexpr qint64 kWrittenAsideBytes = qint64(1) << 20;
// The newest step up to this size is replayed from memory while in reach, as the step reader
// keeps its buffer: a long card's undo then neither reads nor decodes its texts.
constexpr qint64 kKeptStepBytes = qint64(64) << 20;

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

// A step that could not be written after it was recorded goes with the steps above it, as a
// step that cannot be written at once does; the document keeps its changes. Told once.
void settled(Page &page, const std::shared_ptr<UndoWrite> &step)
{
    if (!step || step->problem.isEmpty())
        return;
    page.pUndoWriter.get(page).kept.reset();
    page.pUndoMax = std::min(page.pUndoMax, step->number - 1);
    page.pUndoPos = std::min(page.pUndoPos, step->number - 1);
    page.pUndo = page.pUndoPos > 0;
    page.pRedo = page.pUndoPos < page.pUndoMax;
    const QString detail = QStringLiteral("step %1 not recorded: %2").arg(step->number).arg(step->problem);
    TRACE(QStringLiteral("undo: ") + detail);
    if (page.pBrd)
        page.pBrd->UndoLost(detail);
}

void settleWhenWritten(Page &page)
{
    if (UndoWrites *writes = page.pUndoWriter.find())
        settled(page, writes->finish());
}

// Not while a step replays: the position is then the replay's.
void settleIfWritten(Page &page)
{
    if (UndoWrites *writes = page.pUndoWriter.find(); writes && !replaying(page))
        settled(page, writes->finishIfDone());
}

// The step in writing or the kept one, when it is step n of the document's journal.
std::shared_ptr<const UndoWrite> heldStep(Page &page, qint64 number)
{
    const UndoWrites *writes = page.pUndoWriter.find();
    if (!writes)
        return nullptr;
    const QString path = undoStepFile(page, number);
    for (std::shared_ptr<const UndoWrite> step : {std::shared_ptr<const UndoWrite>(writes->writing()), writes->kept})
        if (step && step->number == number && step->path == path)
            return step;
    return nullptr;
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
            const std::optional<QByteArray> png = picture.pngFile();
            if (!png)
                return QStringLiteral("cannot write the picture ") + name + u' ';
            if (const Result written = durable::writeFile(pictures.folder + u'/' + name, *png, durable::Lifetime::ThisRun); !written)
                return QStringLiteral("cannot write the picture ") + name + u' ' + written.message();
        }
    }
    return {};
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
        return undoStepWriteProblem(number, file);
    return {};
}

// A step file is made, given its room and checked to take its name here; its bytes go on the
// writer thread. What fails later is reported when the step is settled.
QString handOverStep(Page &page, qint64 number, std::unique_ptr<UndoFieldWriter> out, const UndoPictures &pictures)
{
    if (QString problem = savePictures(pictures); !problem.isEmpty())
        return problem;
    const QString folder = undoStepFolder(page);
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make ") + folder;
    auto step = std::make_shared<UndoWrite>();
    step->number = number;
    step->path = undoStepFile(page, number);
    if (const QFileInfo target(step->path); target.isDir() && !target.isSymLink())
        return QStringLiteral("cannot write step %1: a folder lies at its name").arg(number);
    step->file = std::make_unique<durable::Writer>(step->path, durable::Lifetime::ThisRun);
    if (!step->file->open() || !step->file->reserve(out->size()))
        return undoStepWriteProblem(number, *step->file);
    const bool kept = out->size() <= kKeptStepBytes;
    step->out = std::move(out);
    UndoWrites &writes = page.pUndoWriter.get(page);
    if (kept)
        writes.kept = step;
    writes.start(step, settleIfWritten);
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
    QString problem;
    UndoStep step;
    if (const std::shared_ptr<const UndoWrite> held = heldStep(page, number)) {
        problem = decodeStep(UndoFieldReader(held->out->pieces()), picturesOf(page, number), &step);
    } else {
        QByteArray bytes;
        problem = readStepFile(undoStepFile(page, number), &bytes);
        if (problem.isEmpty())
            problem = decodeStep(UndoFieldReader(bytes), picturesOf(page, number), &step);
    }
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

UndoStatus UndoPut(Page &page, const UndoStep &step)
{
    if (step.isEmpty())
        return {};
    if (replaying(page))
        return {};
    if (const auto gathering = gatherings().find(&page); gathering != gatherings().end()) {
        gathering->append(step);
        return {};
    }
    // The step before is written first: the files follow the journal's order.
    settleWhenWritten(page);
    const qint64 number = page.pUndoPos + 1;
    if (UndoWrites *writes = page.pUndoWriter.find(); writes && writes->kept && writes->kept->number >= number)
        writes->kept.reset();
    QString problem;
    if (!usableIdentifier(page.pUndoFile) || gUndoProcessFolder().isEmpty())
        problem = QStringLiteral("the document has no undo folder");
    UndoPictures pictures = picturesOf(page, number);
    auto out = std::make_unique<UndoFieldWriter>();
    if (problem.isEmpty())
        problem = encodeStep(step, pictures, *out);
    if (problem.isEmpty())
        problem = out->size() >= kWrittenAsideBytes ? handOverStep(page, number, std::move(out), pictures)
                                                    : saveStep(page, number, *out, pictures);
    if (!problem.isEmpty()) {
        // The change is made but cannot be undone: the steps above no longer follow from
        // the document, so they go.
        page.pUndoMax = page.pUndoPos;
        page.pRedo = false;
        return failure(page, QStringLiteral("step %1 not recorded: %2").arg(number).arg(problem));
    }
    page.pUndoPos = number;
    page.pUndoMax = number;
    page.pUndo = true;
    page.pRedo = false;
    return {};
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

void UndoJournalClose(Page &page)
{
    if (UndoWrites *writes = page.pUndoWriter.find()) {
        writes->finish();
        writes->kept.reset();
    }
}

UndoStatus EditUndo(Page &page)
{
    settleIfWritten(page);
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
    settleIfWritten(page);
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
