// libFuzzer target for the readers of find in files: a current document's data file, an older
// single-file container, the oldest single file, and the prefilter that may skip a data file
// unread or a card's text undecoded. The first byte picks; the rest is the data. Besides "no
// crash, no hang", it checks that a reader never yields more items than its bytes could hold,
// and that the prefilter never turns away a data file, or a card, in whose texts every word
// stands.
#include "find/finditems.h"
#include "find/findprefilter.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace pinloft;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString writeFile(const QByteArray &bytes)
{
    static QTemporaryDir dir;
    check(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc"));
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    return path;
}

void checkDocument(const FindDocument &doc, qsizetype bytes)
{
    check(doc.pCItem.size() == doc.pCIcnt + 1);
    check(doc.pCIcnt <= bytes);
    for (qint64 n = 1; n <= doc.pCIcnt; ++n)
        check(doc.pCItem[n].text.size() <= bytes);
}

// The first line holds the words (separated by spaces), the rest is the data file.
void prefilter(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return;
    const QStringList words = QString::fromUtf8(bytes.left(end)).split(u' ', Qt::SkipEmptyParts);
    const QByteArray archive = bytes.mid(end + 1);
    FindDocument doc;
    FindContent2II(archive, doc);
    checkDocument(doc, archive.size());
    const FindPrefilter filter(words);
    const bool may = filter.mayMatch(archive);
    FindDocument filtered;
    FindContent2II(archive, filtered, &filter);
    check(filtered.pCIcnt == doc.pCIcnt);
    for (qint64 n = 1; n <= doc.pCIcnt; ++n) {
        bool all = !words.isEmpty();
        for (const QString &word : words)
            all = all && doc.pCItem[n].text.contains(word);
        // A card that holds every word keeps its text when the reader skips what cannot match.
        if (all)
            check(may && filtered.pCItem[n].text == doc.pCItem[n].text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    FindDocument doc;
    switch (data[0] % 4) {
    case 0:
        FindContent2II(bytes, doc);
        break;
    case 1:
        FindContent2new(writeFile(bytes), doc);
        break;
    case 2:
        FindContent2old(writeFile(bytes), doc);
        break;
    case 3:
        prefilter(bytes);
        return 0;
    }
    checkDocument(doc, bytes.size());
    return 0;
}
