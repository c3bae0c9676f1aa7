#include "app/recent.h"

#include "common/menutable.h"
#include "app/preffile.h"
#include "common/cautiondlg.h"
#include "common/filenames.h"
#include "common/pathnotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pinloft {

namespace {

const QString kRecent3 = QStringLiteral("recent3");
const QString kRecent2 = QStringLiteral("recent2");

QString suffixFor(const QString &path)
{
    return QStringLiteral(" -- ") + gHoldingFolderName(path);
}

} // namespace

QString gHoldingFolderName(const QString &path)
{
    const QString folder = QFileInfo(QDir::cleanPath(path)).absolutePath();
    const QString name = QFileInfo(folder).fileName();
    return name.isEmpty() ? folder : name; // the root has no name of its own
}

QString gRecentName(const QString &name)
{
    QString body;
    QString extension;
    gExtractBodyAndExtn(name, body, extension);
    return body;
}

void RecentList::MenuAddRecent(const QString &path, const QString &name)
{
    for (auto it = pRecentDict.begin(); it != pRecentDict.end(); ++it) {
        if (it->path == path) {
            pRecentDict.erase(it);
            break;
        }
    }
    RecentEntry entry{path, gRecentName(name), QString()};
    for (const RecentEntry &older : pRecentDict) {
        if (older.name == entry.name) {
            entry.suffix = suffixFor(path);
            break;
        }
    }
    pRecentDict.insert(pRecentDict.begin(), entry);
    if (qsizetype(pRecentDict.size()) > kMaxEntries)
        pRecentDict.resize(kMaxEntries);
    publish();
}

void RecentList::MenuClearRecent()
{
    if (pRecentDict.empty())
        return;
    pRecentDict.clear();
    publish();
}

void RecentList::OpenRecent()
{
    OpenRecent3();
    const qsizetype n = qsizetype(pRecentDict.size());
    for (qsizetype i = 0; i + 1 < n; ++i) {
        bool repeated = false;
        for (qsizetype j = i + 1; j < n; ++j) {
            if (pRecentDict[j].name == pRecentDict[i].name) {
                pRecentDict[j].suffix = suffixFor(pRecentDict[j].path);
                repeated = true;
            }
        }
        if (repeated)
            pRecentDict[i].suffix = suffixFor(pRecentDict[i].path);
    }
    publish();
}

void RecentList::OpenRecent3()
{
    if (!gPrefFolderExists())
        return;
    const QString file = QDir(gPrefFolderPath()).filePath(kRecent3);
    if (!QFileInfo::exists(file)) {
        OpenRecent2();
        return;
    }
    readFile(kRecent3, false);
}

void RecentList::OpenRecent2()
{
    if (!gPrefFolderExists())
        return;
    const QString file = QDir(gPrefFolderPath()).filePath(kRecent2);
    if (QFileInfo::exists(file))
        readFile(kRecent2, true);
}

bool RecentList::readFile(const QString &name, bool storedNotation)
{
    // Only a plain file of a preference file's size is read: a FIFO or a device in its place
    // must not hold up the start.
    const std::optional<QByteArray> bytes = readPrefFolderFile(name);
    if (!bytes)
        return false;
    pRecentDict.clear();
    // Lines may end in CR, LF or CR LF: files come from other systems and editors.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = QString::fromUtf8(*bytes).split(lineEnd);
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        const QString path = storedNotation ? asAbsPosix(line) : line;
        const QFileInfo target(path);
        if (path.isEmpty() || !target.exists())
            continue;
        pRecentDict.push_back({path, gRecentName(target.fileName()), QString()});
    }
    return true;
}

void RecentList::SaveRecent() const
{
    if (!gPrefFolderExists())
        return;
    const QDir folder(gPrefFolderPath());
    const QString file = folder.filePath(kRecent3);
    // An emptied list is kept as an empty "recent3" while an older "recent2" exists, or that
    // file would bring the cleared items back at the next start.
    if (pRecentDict.empty() && !folder.exists(kRecent2)) {
        QFile::remove(file);
        return;
    }
    QByteArray lines;
    for (const RecentEntry &entry : pRecentDict)
        lines += entry.path.toUtf8() + '\n';
    writePrefFolderFile(kRecent3, lines, false);
}

void RecentList::FileRecentItem(qint64 index) const
{
    if (index < 0 || index >= qint64(pRecentDict.size()) || !opener)
        return;
    const QString path = pRecentDict[size_t(index)].path;
    const DocumentFile target = DocumentFile::of(path, DocumentFile::Ask::MayAsk);
    if (path.isEmpty() || !target.exists) {
        // The entry stays until the next start drops it; the user hears why nothing opens.
        gCautionDlg1(nullptr, QStringLiteral("書類が見つかりません。"), path);
        return;
    }
    // A bundle is a folder too, but opens as a document.
    opener(target.isDir && !target.bundleName() ? QStringLiteral("bind") : QStringLiteral("doc"), target);
}

QStringList RecentList::captions() const
{
    QStringList list;
    for (const RecentEntry &entry : pRecentDict)
        list << entry.caption();
    return list;
}

void RecentList::publish() const
{
    MainMenuBar().setRecentCaptions(captions());
}

RecentList &gRecentList()
{
    static RecentList list;
    return list;
}

} // namespace pinloft
