// libFuzzer target for the readers of the preference folder's files and the scrambler. The
// first byte picks the reader; the rest is the file. Besides "no crash, no hang", it checks
// that whatever a reader accepts is written back in a form it reads again to the same values.
// The text files ("recent3", "recent2", "previous") and the font-list cache are read through
// the real road: the bytes are put in a preference folder of the fuzzer's own.
#include "common/appsettings.h"
#include "app/pagesetup.h"
#include "app/preffile.h"
#include "app/preffileformat.h"
#include "app/previous.h"
#include "app/recent.h"
#include "app/textcolorfile.h"
#include "document/draw/fontlist.h"
#include "document/archive/enigma.h"

#include <QDir>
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

// The preference folder of this run, under a temporary configuration folder.
QString prefFolder()
{
    static QTemporaryDir home;
    static const bool ready = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        return QDir().mkpath(gPrefFolderPath());
    }();
    check(ready);
    return gPrefFolderPath();
}

void putPrefFile(const char *name, const QByteArray &bytes)
{
    QFile file(QDir(prefFolder()).filePath(QString::fromLatin1(name)));
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}
// The recent items as the start reads them, from the one file of the two that is there.
void readRecent(const char *present, const char *absent, const QByteArray &file)
{
    QFile::remove(QDir(prefFolder()).filePath(QString::fromLatin1(absent)));
    putPrefFile(present, file);
    RecentList recent;
    recent.OpenRecent3();
    check(recent.pRecentDict.size() <= size_t(file.size()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 9) {
    case 0: {
        AppSettings s;
        if (ReadPref3(file, s)) {
            AppSettings again = s;
            check(ReadPref3(WritePref3(s), again));
            check(again.gPref == s.gPref && again.gPref2 == s.gPref2 && again.gPrefS == s.gPrefS);
        }
        break;
    }
    case 1: {
        AppSettings s;
        (void)ReadPref2(file, s);
        break;
    }
    case 2: {
        std::array<qint64, 17> colours{};
        if (ReadTxtClr(file, colours)) {
            std::array<qint64, 17> again{};
            check(ReadTxtClr(WriteTxtClr(colours), again));
            for (int i = 0; i < kStoredTextColours; ++i)
                check(again[size_t(i)] == colours[size_t(i)]);
        }
        break;
    }
    case 3:
        if (const auto layout = ReadPinfo(file))
            check(ReadPinfo(WritePinfo(*layout)).has_value());
        break;
    case 4: {
        const auto plain = Enigma::Decode(file, Enigma::kStringKey);
        if (plain && plain->size() <= Enigma::kMaxEncodeLength)
            check(Enigma::Encode(*plain, Enigma::kStringKey) == file);
        break;
    }
    case 5:
        readRecent("recent3", "recent2", file);
        break;
    case 6:
        readRecent("recent2", "recent3", file);
        break;
    case 7: {
        putPrefFile("previous", file);
        qint64 opened = 0;
        const qint64 front = LoadPrevious([&](const QString &, const QString &) { return ++opened; });
        check(front <= opened || front <= 0);
        break;
    }
    case 8:
        putPrefFile("fontList", file);
        (void)FontList::gFontListLoadSerial(prefFolder());
        break;
    }
    return 0;
}
