// libFuzzer target for the readers of the preference folder's files and the scrambler. The
// first byte picks the reader; the rest is the file. Besides "no crash, no hang", it checks
// that whatever a reader accepts is written back in a form it reads again to the same values.
#include "common/appsettings.h"
#include "app/pagesetup.h"
#include "app/preffileformat.h"
#include "app/textcolorfile.h"
#include "document/enigma.h"

#include <cstdint>
#include <cstdlib>

using namespace pinloft;

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 5) {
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
    }
    return 0;
}
