// The styled text ("itemA") of text cards, built from their styled-text strings.
#include "document/page.h"

#include "common/styledtext.h"
#include "common/styledtextdocument.h"
#include "document/pageitemattr.h"

#include <QTextDocument>

namespace pinloft {

namespace {
ItemAEncoder &encoder()
{
    static ItemAEncoder installed;
    return installed;
}
} // namespace

void setItemAEncoder(ItemAEncoder e)
{
    encoder() = std::move(e);
}

std::optional<QByteArray> gEncodeItemA(const AttributedString &text)
{
    if (!encoder())
        return std::nullopt;
    return encoder()(text);
}

void Page::LoadContentItemAttr()
{
    // One text document serves every card, as one text area did.
    QTextDocument area;
    for (qint64 n = 1; n <= pCIcnt && n < pCItem.size(); ++n) {
        ItemRecord &item = pCItem[n];
        if (item.kind.value_or(QString()) != u"text")
            continue;
        setStyledText(area, gStyleSetAlt(item.style.value_or(QByteArray()), pPrefS[1]));
        if (auto bytes = gEncodeItemA(gAttrStringGetPtr(area)))
            item.itemA = std::move(*bytes);
    }
}

} // namespace pinloft
