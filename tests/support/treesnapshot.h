#pragma once
// What lies under a folder, for a test to show that nothing under it changed: every file with
// its bytes, every folder, every link with its target (never followed).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace pinloft::test {

inline QMap<QString, QByteArray> treeSnapshot(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) {
            tree[name] = "-> " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            tree[name] = "<folder>";
        } else {
            QFile file(path);
            tree[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
    }
    return tree;
}

} // namespace pinloft::test
