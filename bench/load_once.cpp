// One load of a document's data file in a process of its own, as a user's first open is: the
// program is started afresh for every timing, so nothing is warm but the file in the page cache.
//
//     load_once FILE                      loads FILE, prints the load's own time ("load_ns N")
//                                         and exits (status 1 when it is no document)
//     load_once --open FILE               the same after the format check an open makes first,
//                                         whose own time it prints too ("check_ns N")
//     load_once --write ITEMS FIGURES FILE  writes the benchmark document of that size to FILE
#include "archivedocument.h"

#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace pinloft;
using namespace pinloft::benchdoc;

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--write") == 0) {
        QFile file(QString::fromLocal8Bit(argv[4]));
        const QByteArray bytes = save(makeDocument(std::atoi(argv[2]), std::atoi(argv[3])));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? 0 : 1;
    }
    const bool check = argc == 3 && std::strcmp(argv[1], "--open") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: %s [--open] FILE | --write ITEMS FIGURES FILE\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    const auto ns = [](auto from, auto to) {
        return static_cast<long long>(std::chrono::nanoseconds(to - from).count());
    };
    // The load alone: reading, decoding and building the document, without the process's start
    // and exit around it.
    const auto start = std::chrono::steady_clock::now();
    if (check) {
        QString tag;
        if (!CocoaSerialize::LoadHeaderTag(path, tag) || tag != u"ver2")
            return 1;
        std::printf("check_ns %lld\n", ns(start, std::chrono::steady_clock::now()));
    }
    Document d;
    const bool loaded = load(CocoaSerialize::LoadData(path), d);
    const auto end = std::chrono::steady_clock::now();
    if (!loaded)
        return 1;
    std::printf("load_ns %lld\n", ns(start, end));
    return d.items.size() > 1 ? 0 : 1;
}
