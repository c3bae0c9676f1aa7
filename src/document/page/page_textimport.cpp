// Import of a plain text file as a board of text cards.
#include "document/page/page.h"

#include "common/docprefs.h"
#include "common/globals.h"
#include "common/styledtext.h"
#include "common/textfile.h"
#include "document/archive/textimport.h"

namespace pinloft {

// Needs the page's settings in place, since each card takes its look from them. A failed read
// returns before anything on the page is touched.
bool Page::LoadFileText()
{
    const TextFileText read = ggOpenTextReadAll(pIdxPath, pInEnc);
    if (read.status != TextReadStatus::Ok)
        return false;
    const QString &text = read.text;
    for (const ImportCard &card : gImportCards(gImportLines(text), gCR))
        LoadFileText2(card.text, card.x, card.y);
    LoadContentItemAttr();
    // Both dates are the time of the import, not those of the text file.
    pDateC = QDateTime::currentDateTime();
    pDateM = QDateTime::currentDateTime();
    return true;
}

void Page::LoadFileText2(const QString &text, qint64 x, qint64 y)
{
    qint64 background = pPref[docpref::TextItemBackground];
    // The card's own colour gives way only when the setting is exactly 1. With FollowWindow at 0
    // the document's colour is then used, with 1 the window's.
    if (pPref[docpref::TextItemFollowsDocument] == 1)
        background = pPref[docpref::FollowWindow] == 1 ? pPref[docpref::WindowBackground] : pPref[docpref::DocumentBackground];
    ItemRecord item;
    item.kind = QStringLiteral("text");
    item.gno = 0;
    item.frame = pPref[docpref::NewItemFrame];
    item.bkclr = background;
    item.x = x;
    item.y = y;
    item.w = pPref[docpref::NewItemWidth];
    item.h = pPref[docpref::NewItemHeight];
    item.selected = false;
    item.locked = false;
    item.uflg = 0;
    item.setEffect(false);
    // The card's text in the document's font and size; pStyleInit is not applied.
    StyleRun run;
    run.size = double(pPref[docpref::FontSize]);
    run.font = pPrefS[docprefS::FontName];
    run.text = text;
    item.item = text;
    item.setStyle(gStyleGet(StyledText{{run}}));
    // Trims or pads the list so that the card lands right after the last one: with pCIcnt 0 the
    // size becomes 1, the card gets index 1 and pCIcnt becomes 1.
    pCItem.resize(pCIcnt + 1);
    pCItem.append(std::move(item));
    pCIcnt = pCItem.size() - 1;
}

} // namespace pinloft
