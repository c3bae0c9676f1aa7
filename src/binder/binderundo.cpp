/*
 * Records changes to a binder's entries as numbered steps and plays them back in either direction.
 * UndoPut encodes a step and stores it as a child of the journal's container file; EditUndo and
 * EditRedo fetch it through UndoGet, which decodes it, checks it against the model and applies it.
 * The journal's position is the number of the last step in force, and a failed write, read or
 * check leaves it where it was. InitVal supplies the identifier the container path is built from,
 * so it comes before the first step.
 */
#include "binder/binderundo.h"

#include "document/undo/undofolder.h"
#include "platform/binarystream.h"
#include "common/trace.h"
#include "document/page/pageundoid.h"
#include "platform/container.h"

#include <QDir>
#include <QTime>

namespace pinloft {

// Step layout, big-endian: Int32 record count, then per record its kind, and by kind and key
// the fields below. Texts are byte runs with a 32-bit length, so long comments fit; Booleans
// one byte; counts and numbers 32 bits.
namespace {

void putText(BinaryWriter &out, const QString &text) { out.writeBytes32(text.toUtf8()); }
void putBool(BinaryWriter &out, bool value) { out.writeBytes(QByteArray(1, value ? 1 : 0)); }

std::optional<QString> getText(BinaryReader &in)
{
    const auto bytes = in.readBytes32();
    return bytes ? std::optional<QString>(QString::fromUtf8(*bytes)) : std::nullopt;
}
std::optional<bool> getBool(BinaryReader &in)
{
    const auto byte = in.readBytes(1);
    return byte ? std::optional<bool>(byte->at(0) != 0) : std::nullopt;
}
std::optional<qint32> getCount(BinaryReader &in)
{
    // A negative or too large count is rejected here, so damaged bytes cannot drive the callers'
    // loops past kBinderUndoMaxCount rounds.
    const auto count = in.readInt32();
    if (!count || *count < 0 || *count > kBinderUndoMaxCount)
        return std::nullopt;
    return count;
}
bool getTexts(BinaryReader &in, QStringList &list)
{
    const auto count = getCount(in);
    if (!count)
        return false;
    for (qint32 i = 0; i < *count; ++i) {
        const auto text = getText(in);
        if (!text)
            return false;
        list.append(*text);
    }
    return true;
}
bool getNumbers(BinaryReader &in, QList<qint64> &list)
{
    const auto count = getCount(in);
    if (!count)
        return false;
    for (qint32 i = 0; i < *count; ++i) {
        const auto value = in.readInt32();
        if (!value)
            return false;
        list.append(*value);
    }
    return true;
}

} // namespace

QByteArray encodeBinderStep(const BinderUndoStep &step)
{
    QByteArray bytes;
    BinaryWriter out(&bytes);
    out.writeInt32(qint32(step.size()));
    for (const BinderUndoRecord &r : step) {
        // Kind and key come first because they decide which fields follow. The decoder branches on
        // the same pairs, so a field added here must be read there at the same place. A pair
        // without a branch stores nothing more, apart from the number of a page record.
        putText(out, r.kind);
        putText(out, r.key);
        if (r.kind == QLatin1String("page")) {
            out.writeInt32(qint32(r.no));
            if (r.key == QLatin1String("del")) {
                putText(out, r.before);
                putText(out, r.after);
            } else if (r.key == QLatin1String("cngname")) {
                for (const QString *t : {&r.before1, &r.before2, &r.after1, &r.after2})
                    putText(out, *t);
            } else if (r.key == QLatin1String("renum")) {
                putBool(out, r.flgB);
                out.writeInt32(qint32(r.nameB.size()));
                for (const QString &name : r.nameB)
                    putText(out, name);
                putBool(out, r.flgA);
                out.writeInt32(qint32(r.nameA.size()));
                for (const QString &name : r.nameA)
                    putText(out, name);
            }
        } else if (r.kind == QLatin1String("idx") && r.key == QLatin1String("done")) {
            putBool(out, r.flgB);
            out.writeInt32(qint32(r.noB.size()));
            for (qint64 v : r.noB)
                out.writeInt32(qint32(v));
            putBool(out, r.flgA);
            out.writeInt32(qint32(r.noA.size()));
            for (qint64 v : r.noA)
                out.writeInt32(qint32(v));
        }
    }
    return bytes;
}

std::optional<BinderUndoStep> decodeBinderStep(const QByteArray &bytes)
{
    BinaryReader in(bytes);
    const auto count = getCount(in);
    if (!count)
        return std::nullopt;
    BinderUndoStep step;
    for (qint32 i = 0; i < *count; ++i) {
        BinderUndoRecord r;
        const auto kind = getText(in);
        const auto key = getText(in);
        if (!kind || !key)
            return std::nullopt;
        r.kind = *kind;
        r.key = *key;
        // Missing fields are filled with defaults and noted in ok; one failed field discards the
        // whole step, including the records already decoded.
        bool ok = true;
        if (r.kind == QLatin1String("page")) {
            const auto no = in.readInt32();
            ok = no.has_value();
            r.no = no.value_or(0);
            if (r.key == QLatin1String("del")) {
                const auto b = getText(in), a = getText(in);
                ok = ok && b && a;
                r.before = b.value_or(QString());
                r.after = a.value_or(QString());
            } else if (r.key == QLatin1String("cngname")) {
                for (QString *t : {&r.before1, &r.before2, &r.after1, &r.after2}) {
                    const auto text = getText(in);
                    ok = ok && text;
                    *t = text.value_or(QString());
                }
            } else if (r.key == QLatin1String("renum")) {
                const auto fb = getBool(in);
                ok = ok && fb && getTexts(in, r.nameB);
                const auto fa = getBool(in);
                ok = ok && fa && getTexts(in, r.nameA);
                r.flgB = fb.value_or(false);
                r.flgA = fa.value_or(false);
            }
        } else if (r.kind == QLatin1String("idx") && r.key == QLatin1String("done")) {
            const auto fb = getBool(in);
            ok = fb && getNumbers(in, r.noB);
            const auto fa = getBool(in);
            ok = ok && fa && getNumbers(in, r.noA);
            r.flgB = fb.value_or(false);
            r.flgA = fa.value_or(false);
        }
        if (!ok)
            return std::nullopt;
        step.append(r);
    }
    return step;
}

namespace {

// Checks the before and after sides whichever is about to be used. Kinds and keys without a branch
// pass, as apply does nothing with them.
bool fits(const BinderModel &model, const BinderUndoRecord &r)
{
    if (r.kind == QLatin1String("page")) {
        // Name i goes to entry i + 1, so a list of pCIcnt names ends at the last entry; a shorter
        // one leaves the remaining names alone.
        if (r.key == QLatin1String("renum"))
            return r.nameB.size() <= model.pCIcnt && r.nameA.size() <= model.pCIcnt;
        if (r.key == QLatin1String("del")) {
            const auto kindOk = [](const QString &k) {
                return k == QLatin1String("doc") || k == QLatin1String("del");
            };
            return r.no >= 1 && r.no <= model.pCIcnt && kindOk(r.before) && kindOk(r.after);
        }
        if (r.key == QLatin1String("cngname"))
            return r.no >= 1 && r.no <= model.pCIcnt;
        return true;
    }
    if (r.kind == QLatin1String("idx") && r.key == QLatin1String("done")) {
        // A display order names every entry once; anything else would lose documents.
        for (const QList<qint64> *order : {&r.noB, &r.noA}) {
            if (order->size() != model.pCId.size())
                return false;
            // Slot 0 is left out of the comparison. The rest, sorted, must read 1, 2, 3 and so on:
            // {0, 3, 1, 2} passes, while {0, 1, 1, 3} fails at the second sorted value, 1 where 2
            // is due.
            QList<qint64> shown = order->mid(1);
            std::sort(shown.begin(), shown.end());
            for (qsizetype i = 0; i < shown.size(); ++i)
                if (shown[i] != i + 1)
                    return false;
        }
    }
    return true;
}

// Indexes without range checks, so it relies on fits having accepted the record. Undo takes the
// before side, redo the after side.
void apply(BinderModel &model, const BinderUndoRecord &r, bool undo)
{
    if (r.kind == QLatin1String("page")) {
        if (r.key == QLatin1String("del")) {
            model.pCItem[r.no].kind = undo ? r.before : r.after;
        } else if (r.key == QLatin1String("cngname")) {
            model.pCItem[r.no].name = undo ? r.before1 : r.after1;
            model.pCItem[r.no].item = undo ? r.before2 : r.after2;
        } else if (r.key == QLatin1String("renum")) {
            model.pChanged2 = undo ? r.flgB : r.flgA;
            const QStringList &names = undo ? r.nameB : r.nameA;
            for (qsizetype i = 0; i < names.size(); ++i)
                model.pCItem[i + 1].name = names[i];
        }
    } else if (r.kind == QLatin1String("idx") && r.key == QLatin1String("done")) {
        model.pChanged2 = undo ? r.flgB : r.flgA;
        model.pCId = undo ? r.noB : r.noA;
    }
}

} // namespace

bool applyBinderStep(BinderModel &model, const BinderUndoStep &step, bool undo)
{
    // Checked in a pass of its own: were records applied as they are checked, a bad third one
    // would leave the first two in the model. Applying changes neither pCIcnt nor the length of
    // pCId, so the checks still hold during the second pass.
    for (const BinderUndoRecord &r : step)
        if (!fits(model, r))
            return false;
    for (const BinderUndoRecord &r : step)
        apply(model, r, undo);
    return true;
}

void BinderUndoJournal::InitVal()
{
    // Shared with the documents' journals, so no two journals of this program meet.
    pUndoFile = gUndoIdentifier(QTime::currentTime());
    // The entries are read anew: the steps of the last set-up name entries that are gone.
    pUndoPosNew = 0;
    // Undo needs a position above 0 and redo one that differs from the maximum, so two zeros agree
    // with both flags being false.
    pUndoMaxNew = 0;
    pUndo = false;
    pRedo = false;
}

QString BinderUndoJournal::containerPath() const
{
    const QString folder = gUndoProcessFolder();
    if (folder.isEmpty() || pUndoFile.isEmpty())
        return {};
    // The identifier names both the directory and the file in it, so UndoPut creates the directory
    // before writing.
    return QDir(folder).filePath(pUndoFile + QLatin1Char('/') + pUndoFile);
}

bool BinderUndoJournal::UndoPut(const BinderUndoStep &step)
{
    // An empty step succeeds without taking a number, so it adds no undo without effect and keeps
    // the redo steps.
    if (step.isEmpty())
        return true;
    const qint64 number = pUndoPosNew + 1;
    const QString path = containerPath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path())) {
        TRACE(QStringLiteral("UndoPutNew0 bs nil"));
        return false;
    }
    QList<container::NamedFile> files;
    if (QFileInfo::exists(path)) {
        const auto volume = container::Volume::open(path);
        if (!volume) {
            TRACE(QStringLiteral("UndoPutNew0 bs nil"));
            return false;
        }
        for (const QString &name : volume->names())
            files.append({name, volume->child(name).value_or(QByteArray())});
    }
    // After three steps and two undos the position is 1, so the new step is number 2 and replaces
    // the old "undo2". The old "undo3" stays in the file, but with the maximum set to 2 redo
    // cannot reach it, and a further step overwrites it.
    const QString stepName = QStringLiteral("undo") + QString::number(number);
    files.removeIf([&](const container::NamedFile &f) { return f.name == stepName; });
    files.append({stepName, encodeBinderStep(step)});
    if (const Result written = container::write(path, files); !written) {
        TRACE(QStringLiteral("UndoPutNew0 bs nil: ") + written.message());
        return false;
    }
    pUndoPosNew = number;
    pUndoMaxNew = number;
    pUndo = true;
    pRedo = false;
    return true;
}

// Reads the step numbered with the current position in both directions, so the caller has to set
// the position first. A false return means the model was not touched.
bool BinderUndoJournal::UndoGet(BinderModel &model, bool undo) const
{
    const QString path = containerPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    const auto volume = container::Volume::open(path);
    const auto bytes = volume ? volume->child(QStringLiteral("undo") + QString::number(pUndoPosNew))
                              : std::nullopt;
    if (!bytes) {
        TRACE(QStringLiteral("UndoGetNew bs nil"));
        return false;
    }
    const auto step = decodeBinderStep(*bytes);
    return step && applyBinderStep(model, *step, undo);
}

bool BinderUndoJournal::EditUndo(BinderModel &model)
{
    // Nothing to undo counts as success; false is left for a step that could not be read or
    // applied.
    if (!pUndo)
        return true;
    if (!UndoGet(model, true))
        return false;
    // The step just reversed carries the current number, so the position goes down afterwards:
    // with two steps, undoing number 2 leaves position 1, where both undo and redo are possible.
    --pUndoPosNew;
    pUndo = pUndoPosNew > 0;
    pRedo = pUndoPosNew != pUndoMaxNew;
    return true;
}

bool BinderUndoJournal::EditRedo(BinderModel &model)
{
    if (!pRedo)
        return true;
    // The step to redo is one above the position: from 1 of 2, number 2 is read. The position
    // moves first because UndoGet uses it, and goes back when that fails.
    ++pUndoPosNew;
    if (!UndoGet(model, false)) {
        --pUndoPosNew;
        return false;
    }
    pUndo = pUndoPosNew > 0;
    pRedo = pUndoPosNew != pUndoMaxNew;
    return true;
}

} // namespace pinloft
