// The program that binderkill.sh kills: it makes a binder of plain document packages, saves it
// renumbered in the reverse order again and again, and counts what a fresh opening lists.
//   binderkill make <folder> <count>
//   binderkill save <folder>       saves until it is killed
//   binderkill count <folder> <count>
//                                  puts a cut save right, prints what it found, and exits 0
//                                  when every document is listed exactly once
#include "binder/bindercontents.h"
#include "binder/bindersavejournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdio>

using namespace pinloft;

namespace {

int make(const QString &folder, int count)
{
    for (int i = 1; i <= count; ++i) {
        const QString bundle = QDir(folder).filePath(QStringLiteral("%1.pnlds").arg(i, 4, 10, QLatin1Char('0')));
        QDir().mkpath(bundle);
        QFile data(QDir(bundle).filePath(QStringLiteral("DataFork")));
        if (!data.open(QIODevice::WriteOnly) || data.write(QByteArray::number(i)) < 0)
            return 1;
    }
    return 0;
}

int save(const QString &folder)
{
    BinderContents binder;
    binder.pIdxPath = folder;
    binder.Load();
    std::printf("loaded\n");
    std::fflush(stdout);
    for (qint64 round = 1;; ++round) {
        std::reverse(binder.model.pCId.begin() + 1, binder.model.pCId.end());
        binder.ItemRenum2();
        binder.SaveBinder(false, false); // no reload: the kills land in the renames more often
        std::printf("saved %lld\n", static_cast<long long>(round));
        std::fflush(stdout);
    }
}

int count(const QString &folder, int expected)
{
    QStringList temporary;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.contains(QLatin1Char('#')))
            temporary.append(name);
    const bool plan = QFile::exists(QDir(folder).filePath(QLatin1String(kBinderSaveJournalName)));
    BinderContents binder;
    binder.pIdxPath = folder;
    const qint64 moved = gRecoverBinderSave(folder);
    binder.Load();
    QSet<QByteArray> seen;
    for (qint64 p = 1; p <= binder.model.pCIcnt; ++p) {
        QFile data(QDir(binder.model.at(p).path).filePath(QStringLiteral("DataFork")));
        if (data.open(QIODevice::ReadOnly))
            seen.insert(data.readAll());
    }
    std::printf("plan %d temporary %lld moved %lld listed %lld distinct %lld\n", plan ? 1 : 0,
                static_cast<long long>(temporary.size()), static_cast<long long>(moved),
                static_cast<long long>(binder.model.pCIcnt), static_cast<long long>(seen.size()));
    return binder.model.pCIcnt == expected && seen.size() == expected ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("make"))
        return make(args[2], args[3].toInt());
    if (args.size() >= 3 && args[1] == QLatin1String("save"))
        return save(args[2]);
    if (args.size() >= 4 && args[1] == QLatin1String("count"))
        return count(args[2], args[3].toInt());
    std::fprintf(stderr, "usage: binderkill make|save|count <folder> [count]\n");
    return 2;
}
