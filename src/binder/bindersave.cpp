#include "binder/bindersave.h"

#include "binder/bindersavejournal.h"
#include "common/findercomments.h"
#include "platform/nativename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <optional>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace pinloft {

std::function<void()> gBinderSaveStepHook;

bool gRenameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: test, then rename.
    struct stat st {};
    return ::lstat(to.constData(), &st) != 0 && std::rename(from.constData(), to.constData()) == 0;
}

bool gRenameNoReplace(const QString &from, const QString &to)
{
    return gRenameNoReplace(QFile::encodeName(from), QFile::encodeName(to));
}

bool gBinderNameUsable(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

namespace {

void stepDone()
{
    if (gBinderSaveStepHook)
        gBinderSaveStepHook();
}

bool taken(const QDir &folder, const QString &name)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(folder.filePath(name)).constData(), &st) == 0;
}

// The bytes of the document's name in the folder now.
QByteArray fileName(const BinderEntry &e)
{
    const QByteArray path = e.nativePath();
    return path.mid(path.lastIndexOf('/') + 1);
}

// The bytes of its name after the save: a name that is not UTF-8 stays as it is unless the
// user gave another.
QByteArray finalName(const BinderEntry &e)
{
    const QByteArray now = fileName(e);
    return !e.native.isEmpty() && e.name == QFile::decodeName(now) ? now : QFile::encodeName(e.name);
}

// Points the entry at the file of that name in the folder.
void follow(BinderEntry &e, const QDir &folder, const QByteArray &name)
{
    if (nativename::survives(name)) {
        e.path = folder.filePath(QFile::decodeName(name));
        e.native.clear();
        return;
    }
    e.path.clear();
    e.native = nativename::join(folder.path(), name);
}

bool exists(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// A free name of the folder that says the bytes as text: the trash and the reload take it.
std::optional<QByteArray> readableFreeName(const QDir &folder, const QByteArray &name)
{
    const QString text = nativename::readable(name, 240);
    const qsizetype dot = text.lastIndexOf(u'.');
    const QString body = dot > 0 ? text.left(dot) : text;
    const QString extension = dot > 0 ? text.mid(dot) : QString();
    for (int k = 1; k < 10000; ++k) {
        const QByteArray candidate = QFile::encodeName(k == 1 ? text : QStringLiteral("%1 %2").arg(body).arg(k) + extension);
        if (!exists(nativename::join(folder.path(), candidate)))
            return candidate;
    }
    return std::nullopt;
}

QString comment(const BinderEntry &e)
{
    const nativename::Handle handle(e.native);
    return gGetComment(e.native.isEmpty() ? e.path : handle.path());
}

qint64 setComment(const BinderEntry &e, const QString &text)
{
    const nativename::Handle handle(e.native);
    return gSetComment(e.native.isEmpty() ? e.path : handle.path(), text);
}

// A free temporary name for every live document, in display order: "name#", or "name#2"...
BinderSavePlan planRenames(const BinderModel &model, const QDir &folder, QHash<qint64, qsizetype> &index)
{
    BinderSavePlan plan;
    QSet<QString> chosen;
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        const qint64 n = model.pCId[p];
        const BinderEntry &e = model.pCItem[n];
        if (e.kind != QLatin1String("doc"))
            continue;
        // Short enough for the mark and a number whatever the name's length.
        const QString usable = gBinderNameUsable(e.name) ? nativename::readable(QFile::encodeName(e.name), 240)
                                                         : QStringLiteral("document");
        const QString base = usable + QLatin1Char('#');
        QString temp = base;
        for (int k = 2; taken(folder, temp) || chosen.contains(temp); ++k)
            temp = base + QString::number(k);
        chosen.insert(temp);
        index.insert(n, plan.renames.size());
        plan.renames.append({fileName(e), QFile::encodeName(temp), finalName(e)});
    }
    return plan;
}

// First pass: every live entry's file to its temporary name; "path" follows. Answers the
// entries it moved.
QSet<qint64> SaveContentR(BinderModel &model, const QDir &folder, const BinderSavePlan &plan,
                          const QHash<qint64, qsizetype> &index, BinderSaveReport &report)
{
    QSet<qint64> moved;
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        const qint64 n = model.pCId[p];
        BinderEntry &e = model.pCItem[n];
        if (e.kind != QLatin1String("doc"))
            continue;
        const BinderRename &r = plan.renames[index.value(n)];
        if (gRenameNoReplace(nativename::join(folder.path(), r.from), nativename::join(folder.path(), r.temp))) {
            follow(e, folder, r.temp);
            moved.insert(n);
            stepDone();
        } else {
            report.failures.append(QStringLiteral("%1: 名前を変更できません。").arg(QFile::decodeName(r.from)));
        }
    }
    return moved;
}

// Second pass: deletions, then final names and comments; "path" follows each document to
// where it ends.
void SaveContent(BinderModel &model, const QDir &folder, const BinderSavePlan &plan,
                 const QHash<qint64, qsizetype> &index, const QSet<qint64> &moved, BinderSaveReport &report)
{
    // Deleted documents first, so that no final name meets a file that is about to go.
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        BinderEntry &e = model.at(p);
        if (e.kind != QLatin1String("del") || !exists(e.nativePath()))
            continue;
        const QString shown = QFile::decodeName(fileName(e));
        // The trash takes text paths: a name that is not UTF-8 first gets one that says it,
        // which the binder lists too, should the program end before the trash has it.
        if (!e.native.isEmpty()) {
            const std::optional<QByteArray> readable = readableFreeName(folder, fileName(e));
            if (readable && gRenameNoReplace(e.native, nativename::join(folder.path(), *readable)))
                follow(e, folder, *readable);
        }
        const bool gone = e.native.isEmpty() && (QFileInfo(e.path).isDir() ? deleteFolderPx(e.path) : deleteFilePx(e.path));
        if (!gone)
            report.failures.append(QStringLiteral("%1: 削除できません。").arg(shown));
        else
            stepDone();
    }
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        const qint64 n = model.pCId[p];
        BinderEntry &e = model.pCItem[n];
        if (e.kind != QLatin1String("doc"))
            continue;
        if (moved.contains(n)) {
            const BinderRename &r = plan.renames[index.value(n)];
            const QByteArray temp = nativename::join(folder.path(), r.temp);
            if (gBinderNameUsable(e.name) && gRenameNoReplace(temp, nativename::join(folder.path(), r.to))) {
                follow(e, folder, r.to);
            } else {
                report.failures.append(QStringLiteral("%1: 名前を変更できません。").arg(e.name));
                if (gRenameNoReplace(temp, nativename::join(folder.path(), r.from)))
                    follow(e, folder, r.from);
            }
            stepDone();
        }
        if (comment(e) != e.item && setComment(e, e.item) != 0)
            report.failures.append(QStringLiteral("%1: コメントを書き込めません。").arg(e.name));
    }
}

} // namespace

void SaveBinderFolder(BinderModel &model, const QString &folderPath, BinderSaveReport &report)
{
    const QDir folder(folderPath);
    QHash<qint64, qsizetype> index;
    BinderSavePlan plan = planRenames(model, folder, index);
    if (const Result written = gWriteBinderSavePlan(folderPath, plan); !written) {
        // Without the plan on the disk a crash could hide documents: nothing is renamed.
        report.failures.append(written.message());
        return;
    }
    const QSet<qint64> moved = SaveContentR(model, folder, plan, index, report);
    plan.pass = 2;
    if (const Result written = gWriteBinderSavePlan(folderPath, plan); !written) {
        // A crash from here on would undo the renames instead of finishing them; every
        // document stays listed either way.
        report.failures.append(written.message());
    }
    SaveContent(model, folder, plan, index, moved, report);
    gEndBinderSavePlan(folderPath);
}

} // namespace pinloft
