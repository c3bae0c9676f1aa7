#include "binder/bindersave.h"

#include "common/findercomments.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace pinloft {

bool gRenameNoReplace(const QString &from, const QString &to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: test, then rename.
    return !QFileInfo::exists(to) && std::rename(a.constData(), b.constData()) == 0;
}

bool gBinderNameUsable(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QHash<qint64, QString> SaveContentR(BinderModel &model, BinderSaveReport &report)
{
    QHash<qint64, QString> original;
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        const qint64 n = model.pCId[p];
        BinderEntry &e = model.pCItem[n];
        if (e.kind != QLatin1String("doc"))
            continue;
        original.insert(n, e.path);
        const QDir folder = QFileInfo(e.path).dir();
        const QString base = (gBinderNameUsable(e.name) ? e.name : QStringLiteral("document"))
                             + QLatin1Char('#');
        QString temp = folder.filePath(base);
        for (int k = 2; QFileInfo::exists(temp) || QFileInfo(temp).isSymLink(); ++k)
            temp = folder.filePath(base + QString::number(k));
        if (gRenameNoReplace(e.path, temp))
            e.path = temp;
        else
            report.failures.append(QStringLiteral("%1: 名前を変更できません。").arg(e.path));
    }
    return original;
}

void SaveContent(BinderModel &model, const QHash<qint64, QString> &original,
                 BinderSaveReport &report)
{
    // Deleted documents first, so that no final name meets a file that is about to go.
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        const BinderEntry &e = model.at(p);
        if (e.kind != QLatin1String("del") || !QFileInfo::exists(e.path))
            continue;
        const bool gone = QFileInfo(e.path).isDir() ? deleteFolderPx(e.path) : deleteFilePx(e.path);
        if (!gone)
            report.failures.append(QStringLiteral("%1: 削除できません。").arg(e.path));
    }
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        const qint64 n = model.pCId[p];
        BinderEntry &e = model.pCItem[n];
        if (e.kind != QLatin1String("doc"))
            continue;
        const QString before = original.value(n, e.path);
        if (e.path != before) { // the first pass moved it
            const QString target = QFileInfo(e.path).dir().filePath(e.name);
            if (gBinderNameUsable(e.name) && gRenameNoReplace(e.path, target)) {
                e.path = target;
            } else {
                report.failures.append(QStringLiteral("%1: 名前を変更できません。").arg(e.name));
                if (gRenameNoReplace(e.path, before))
                    e.path = before;
            }
        }
        if (gGetComment(e.path) != e.item && gSetComment(e.path, e.item) != 0)
            report.failures.append(QStringLiteral("%1: コメントを書き込めません。").arg(e.name));
    }
}

} // namespace pinloft
