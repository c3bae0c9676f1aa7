#include "binder/bindersavejournal.h"

#include "binder/bindersave.h"
#include "common/filekinds.h"
#include "common/filenames.h"
#include "platform/durablefile.h"
#include "platform/nativename.h"
#include "platform/processalive.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace pinloft {

namespace {

constexpr char kHeader[] = "pinloft binder save 1";
// A plan of some hundred thousand documents fits easily.
constexpr qint64 kMaxPlanBytes = qint64(64) << 20;

QString journalPath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(kBinderSaveJournalName));
}

// The plan is written under a name of this process first and then renamed into place, so
// that what a save killed while writing it leaves (the plan, or the writer's fresh file
// beside it) names the process: ".pinloft-binder-save.PID", "..pinloft-binder-save.PID.new-…".
QString ownPlanPath(const QString &folder)
{
    return journalPath(folder) + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid());
}

// Removes the plans, and fresh files of plans, that saves of processes no longer running
// left in the folder. A save runs on the interface thread, so none of this program's is
// under way while the binder is opened: its own leftovers go too.
void removeDeadSavesLeftovers(const QString &folder)
{
    static const QRegularExpression leftover(QStringLiteral("^\\.?") + QRegularExpression::escape(QLatin1String(kBinderSaveJournalName))
                                             + QStringLiteral("\\.(\\d+)(\\.new-[0-9a-z]+)?$"));
    const qint64 own = QCoreApplication::applicationPid();
    for (const QByteArray &name : nativename::list(folder)) {
        const QRegularExpressionMatch m = leftover.match(QString::fromLatin1(name));
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid != own && process::runs(pid))
            continue;
        struct stat st {};
        const QByteArray path = nativename::join(folder, name);
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.constData());
    }
}

bool present(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

std::optional<BinderSavePlan> parsePlan(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 2 || lines[0] != kHeader || !lines[1].startsWith("pass "))
        return std::nullopt;
    BinderSavePlan plan;
    plan.pass = lines[1].mid(5).toInt();
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 3)
            return std::nullopt;
        BinderRename r{QByteArray::fromPercentEncoding(fields[0]), QByteArray::fromPercentEncoding(fields[1]),
                       QByteArray::fromPercentEncoding(fields[2])};
        // Only names in the folder itself: a plan never moves anything elsewhere.
        for (const QByteArray &name : {r.from, r.temp, r.to})
            if (!gBinderNameUsable(QFile::decodeName(name)))
                return std::nullopt;
        plan.renames.append(r);
    }
    return plan;
}

// A free name beside a taken one: "0003 2.pnlds", "0003 3.pnlds", ...
bool placeBeside(const QString &folder, const QByteArray &from, const QByteArray &wanted)
{
    QString body;
    QString extension;
    gExtractBodyAndExtn(QFile::decodeName(wanted), body, extension);
    const QString dot = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    for (int k = 2; k < 10000; ++k) {
        const QByteArray name = QFile::encodeName(QStringLiteral("%1 %2").arg(body).arg(k) + dot);
        if (gRenameNoReplace(nativename::join(folder, from), nativename::join(folder, name)))
            return true;
    }
    return false;
}

// Moves the item at temp to the first free one of the names, else beside the first.
bool place(const QString &folder, const QByteArray &temp, const QList<QByteArray> &names)
{
    for (const QByteArray &name : names)
        if (gRenameNoReplace(nativename::join(folder, temp), nativename::join(folder, name)))
            return true;
    return placeBeside(folder, temp, names.constFirst());
}

qint64 recoverPlan(const QString &folder, const BinderSavePlan &plan)
{
    qint64 moved = 0;
    for (const BinderRename &r : plan.renames) {
        if (!present(nativename::join(folder, r.temp)))
            continue;
        // A first pass cut short goes back to the old names, all of them free again; a second
        // pass goes on to the final names, and a name still taken sends the document back.
        const QList<QByteArray> names = plan.pass >= 2 ? QList<QByteArray>{r.to, r.from} : QList<QByteArray>{r.from};
        if (place(folder, r.temp, names))
            ++moved;
    }
    return moved;
}

// Temporary names left without a plan: a document package "name.pnlds#" or "name.pnlds#2".
qint64 recoverStrays(const QString &folder)
{
    QList<QByteArray> strays;
    for (const QByteArray &name : nativename::list(folder)) {
        const qsizetype mark = name.lastIndexOf('#');
        if (mark <= 0 || name.startsWith('.'))
            continue;
        bool digits = true;
        for (qsizetype i = mark + 1; i < name.size(); ++i)
            digits = digits && name[i] >= '0' && name[i] <= '9';
        struct stat st {};
        if (digits && gEvaluateBundle(QFile::decodeName(name.left(mark)))
            && ::lstat(nativename::join(folder, name).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            strays.append(name);
    }
    qint64 moved = 0;
    for (const QByteArray &name : strays)
        if (place(folder, name, {name.left(name.lastIndexOf('#'))}))
            ++moved;
    return moved;
}

} // namespace

Result gWriteBinderSavePlan(const QString &folder, const BinderSavePlan &plan)
{
    QByteArray text = QByteArray(kHeader) + "\npass " + QByteArray::number(plan.pass) + '\n';
    for (const BinderRename &r : plan.renames)
        text += r.from.toPercentEncoding() + '\t' + r.temp.toPercentEncoding() + '\t' + r.to.toPercentEncoding() + '\n';
    if (Result synced = durable::syncFolder(folder); !synced)
        return synced;
    const QString own = ownPlanPath(folder);
    if (const Result written = durable::writeFile(own, text); !written)
        return written;
    if (std::rename(QFile::encodeName(own).constData(), QFile::encodeName(journalPath(folder)).constData()) != 0) {
        const int code = errno;
        QFile::remove(own);
        return Result::failure(durable::describeError(code), folder);
    }
    return durable::syncFolder(folder);
}

void gEndBinderSavePlan(const QString &folder)
{
    // The renames reach the disk before the plan that could undo them goes.
    (void)durable::syncFolder(folder);
    QFile::remove(journalPath(folder));
    (void)durable::syncFolder(folder);
}

qint64 gRecoverBinderSave(const QString &folder)
{
    removeDeadSavesLeftovers(folder);
    qint64 moved = 0;
    const QString journal = journalPath(folder);
    const regularfile::Result file = regularfile::read(journal, kMaxPlanBytes);
    if (file.ok()) {
        if (const std::optional<BinderSavePlan> plan = parsePlan(file.bytes))
            moved += recoverPlan(folder, *plan);
    }
    moved += recoverStrays(folder);
    if (file.ok() || regularfile::isPlainFile(journal))
        gEndBinderSavePlan(folder);
    return moved;
}

} // namespace pinloft
