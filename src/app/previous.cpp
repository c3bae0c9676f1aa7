#include "app/previous.h"

#include "app/preffile.h"
#include "common/filekinds.h"
#include "common/filenames.h"
#include "common/typecodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace pinloft {

namespace {

const QString kPrevious = QStringLiteral("previous");

// The value nearest to index that is greater than 0: index itself, then later positions,
// then earlier ones, nearest first; 0 when there is none.
qint64 nearestListed(const std::vector<qint64> &values, qint64 index)
{
    const qint64 n = qint64(values.size()) - 1;
    if (index >= 1 && index <= n && values[size_t(index)] > 0)
        return values[size_t(index)];
    for (qint64 i = std::max<qint64>(index + 1, 1); i <= n; ++i)
        if (values[size_t(i)] > 0)
            return values[size_t(i)];
    for (qint64 i = std::min(index - 1, n); i >= 1; --i)
        if (values[size_t(i)] > 0)
            return values[size_t(i)];
    return 0;
}

// "doc", "bind" or empty for an existing item, by the rules of the restore.
QString kindOf(const QFileInfo &item)
{
    const QString extension = item.suffix();
    if (gSameText(extension, QStringLiteral("pnlds")) || gSameText(extension, QStringLiteral("pnld")))
        return QStringLiteral("doc");
    const QString type = FolderItemEx::gGetType(item.filePath());
    if (gSameText(type, QStringLiteral("Pnl2")) || gSameText(type, QStringLiteral("Panl")))
        return QStringLiteral("doc");
    if (item.isDir())
        return QStringLiteral("bind");
    return {};
}

} // namespace

QString SavePrevious2(const std::vector<PreviousTab> &tabs, qint64 current)
{
    std::vector<qint64> numbers{0};
    qint64 n = 1;
    for (const PreviousTab &tab : tabs)
        numbers.push_back(tab ? n++ : -1);
    return QString::number(nearestListed(numbers, current));
}

void SavePrevious(const std::vector<PreviousTab> &tabs, qint64 current)
{
    if (!gPrefFolderExists())
        return;
    QByteArray lines = SavePrevious2(tabs, current).toUtf8() + '\n';
    for (const PreviousTab &tab : tabs)
        if (tab)
            lines += tab->toUtf8() + '\n';
    writePrefFolderFile(kPrevious, lines, false);
}

qint64 LoadPrevious(const PreviousOpener &open)
{
    if (!gPrefFolderExists())
        return -1;
    // Only a plain file of a preference file's size is read.
    const std::optional<QByteArray> bytes = readPrefFolderFile(kPrevious);
    if (!bytes)
        return -2;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = QString::fromUtf8(*bytes).split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return 0;
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = leadingNumber.match(lines.first());
    const qint64 front = m.hasMatch() ? m.captured(1).toLongLong() : 0;

    // Entries keep the numbers they were written with, so one that has gone or is refused
    // does not shift the others: the tab in front is the one that was in front.
    std::vector<qint64> positions{0};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QFileInfo item(lines[i]);
        qint64 position = 0;
        if (!lines[i].isEmpty() && item.exists()) {
            const QString kind = kindOf(item);
            if (!kind.isEmpty() && open)
                position = open(kind, item.absoluteFilePath());
        }
        positions.push_back(position);
    }
    if (front <= 0)
        return front;
    return nearestListed(positions, front);
}

} // namespace pinloft
