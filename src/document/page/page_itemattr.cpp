// The styled text ("itemA") of text cards, built from their styled-text strings.
#include "document/page/page.h"

#include "common/docprefs.h"
#include "common/styledtext.h"
#include "common/styledtextdocument.h"
#include "document/archive/attributedarchive.h"

#include <QTextDocument>

namespace pinloft {

void Page::LoadContentItemAttr()
{
    // One text document serves every card, as one text area did.
    QTextDocument area;
    for (qint64 n = 1; n <= pCIcnt && n < pCItem.size(); ++n) {
        ItemRecord &item = pCItem[n];
        if (item.kind.value_or(QString()) != u"text")
            continue;
        setStyledText(area, gStyleSetAlt(item.style().value_or(QByteArray()), pPrefS[docprefS::FontName]));
        item.itemA = EncodeNSData(gAttrStringGetPtr(area), 0);
    }
}

} // namespace pinloft
