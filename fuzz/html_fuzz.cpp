// libFuzzer target for the plain text of clipboard HTML: whatever the page, reading it ends in
// one pass without a crash, and the text never passes the length it was given.
#include "common/htmlplaintext.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace pinloft;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    constexpr qsizetype kLimit = 4096;
    if (const auto text = htmlPlainText(html, kLimit); text && text->size() > kLimit)
        std::abort();
    return 0;
}
