// libFuzzer target for the table file reader: whatever the bytes, loading ends cleanly, and a
// loaded table is drawn and written as HTML without a crash or a huge allocation.
#include "output/tablefile.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstdint>

using namespace pinloft;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "table_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // fonts need the application
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    Tabulo table;
    table.caution = [](const QString &, const QString &) {};
    table.InitVal();
    if (table.LoadFrom(buffer)) {
        table.LoadFileRowInfo();
        (void)table.HTMLList();
        (void)table.DrawList();
    }
    return 0;
}
