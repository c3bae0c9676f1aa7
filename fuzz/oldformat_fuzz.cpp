// libFuzzer target for the readers of the older document formats. The first byte picks the
// reader; the rest is the file. Besides "no crash, no hang", it checks that a reader never
// yields more records than the bytes it was given could hold.
#include "document/archive/containeritems.h"
#include "document/archive/grouptable.h"
#include "document/archive/oldformat.h"
#include "document/archive/oldformat_container.h"
#include "platform/container.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>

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
    QByteArray file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 6) {
    case 0: {
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        OldBoard board;
        if (gReadOldBoard(&buffer, board) == OldReadStatus::Ok)
            check(board.items.size() * 2 + board.figures.size() * 3 <= file.size());
        break;
    }
    case 1:
        if (const auto items = gReadContainerItems(file))
            check(items->items.size() * 10 + items->figures.size() * 9 <= file.size());
        break;
    case 2:
        if (const auto groups = gReadGroupTable(file))
            check(groups->size() * 6 <= file.size());
        break;
    case 3:
        (void)gReadContainerSettings(file);
        (void)gReadContainerEffects(file);
        break;
    case 4: {
        QTemporaryFile volume;
        if (!volume.open() || volume.write(QByteArray(container::kMark, container::kMarkSize) + file) < 0)
            return 0;
        volume.close();
        if (const auto opened = container::Volume::open(volume.fileName()))
            for (const QString &name : opened->names())
                (void)opened->child(name);
        break;
    }
    case 5:
        (void)gOldHeader(file);
        (void)gOldNumber(file);
        break;
    }
    return 0;
}
