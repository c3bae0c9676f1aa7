// libFuzzer target for what old files carry beside their data: AppleDouble header files, the
// resource forks inside them, alias records of link targets and the "styl" style runs of text
// items. The first byte picks the reader; the rest is the data. Besides "no crash, no hang",
// it checks that a reader never yields more than the bytes it was given could hold.
#include "common/legacystyle.h"
#include "common/styledtext.h"
#include "platform/alias.h"
#include "platform/appledouble.h"
#include "platform/resourcefork.h"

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

// Every resource of a sound fork has a 12-byte reference of its own in the map, and a 4-byte
// length and data of its own in the data area: neither can add up to more than the fork.
QList<resourcefork::Resource> resources(const QByteArray &fork)
{
    const auto parsed = resourcefork::parse(fork);
    if (!parsed)
        return {};
    check(parsed->size() * 12 <= fork.size());
    qint64 held = 0;
    for (const resourcefork::Resource &resource : *parsed) {
        check(resource.type.size() == 4 && resource.name.size() <= 255);
        check(resource.data.size() <= fork.size());
        held += 4 + resource.data.size();
    }
    check(held <= fork.size());
    return *parsed;
}

const TextAreaLegacyStyle &fontList()
{
    static const TextAreaLegacyStyle list = [] {
        TextAreaLegacyStyle loaded;
        loaded.LoadList();
        return loaded;
    }();
    return list;
}

// The runs keep the promises of LegacyStyledText, and the text becomes the program's styled
// text the way an old document's text item does, and reads back from its stored form.
void styleRuns(const QByteArray &text, const QByteArray &style)
{
    const LegacyStyledText legacy = fontList().SetLegacyStyledText(text, style);
    check(legacy.runs.size() <= style.size() / 20);
    qsizetype at = 0;
    for (const LegacyStyleRun &run : legacy.runs) {
        check(run.offset >= at && run.length > 0 && run.offset + run.length <= legacy.text.size());
        at = run.offset + run.length;
    }
    const StyledText styled = styledFromLegacy(legacy, 12);
    check(styled.text() == legacy.text);
    bool ok = false;
    const StyledText again = gStyleSet(gStyleGet(styled), &ok);
    check(ok && (legacy.text.contains(QChar(0)) || again.text() == legacy.text));
}

// The header as the "._name" file beside a file, read through the real road.
void headerFile(const QByteArray &header)
{
    static QTemporaryDir dir;
    check(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("memo"));
    QFile file(dir.filePath(QStringLiteral("._memo")));
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(header) == header.size());
    file.close();
    // The file holds what the bytes hold, so both roads must agree.
    check(appledouble::readResourceFork(path) == appledouble::entry(header, appledouble::kResourceForkEntry));
    check(appledouble::readFinderInfo(path) == appledouble::entry(header, appledouble::kFinderInfoEntry));
}

// A fixed text of double-byte and single-byte characters for the style runs: "日本語 text ｶﾅ".
const QByteArray kShiftJisText("\x93\xfa\x96\x7b\x8c\xea text \xb6\xc5");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 6) {
    case 0: {
        // An AppleDouble header, down to the style runs of its fork's "styl" resources.
        const auto info = appledouble::entry(bytes, appledouble::kFinderInfoEntry);
        check(!info || info->size() <= bytes.size());
        if (const auto fork = appledouble::entry(bytes, appledouble::kResourceForkEntry)) {
            check(fork->size() <= bytes.size());
            for (const resourcefork::Resource &resource : resources(*fork)) {
                if (resource.type == "styl")
                    styleRuns(kShiftJisText, resource.data);
            }
        }
        break;
    }
    case 1:
        headerFile(bytes);
        break;
    case 2:
        (void)resources(bytes);
        break;
    case 3:
        if (const auto paths = alias::read(bytes))
            check(paths->colonPath.size() + paths->posixPath.size() + paths->mountPoint.size() <= bytes.size());
        break;
    case 4:
        styleRuns(kShiftJisText, bytes);
        break;
    case 5: {
        // The text comes from the input too: its first byte gives the text's length.
        if (bytes.isEmpty())
            break;
        const qsizetype length = qMin<qsizetype>(uchar(bytes[0]), bytes.size() - 1);
        styleRuns(bytes.mid(1, length), bytes.mid(1 + length));
        break;
    }
    }
    return 0;
}
