// Find inside the board: the search step over one text, the walk over the text cards that
// opens the editor at each hit, and its three entries (dialog, toolbar field, find in files).
#include "board/find/boardfind.h"
#include "board/boardshell.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/editor/boardeditor.h"
#include "document/page/page.h"

#include "board/editor/editortext.h"
#include "common/cautiondlg.h"
#include "common/searchsplit.h"
#include "common/userinteraction.h"

#include <algorithm>
#include <vector>

namespace pinloft {

BoardFind::BoardFind(const BoardContext &board, BoardEditor &editor)
    : BoardPart(board), m_editor(editor)
{
}

SearchSel BoardFind::GetNextSearchString(const QString &text, const QStringList &words) const
{
    // No word, no match: an empty list or empty words find nothing.
    const qsizetype from = std::max<qint64>(find.pFindPos, 1) - 1;
    struct Hit {
        qint64 position;
        qsizetype word;
    };
    std::vector<Hit> hits;
    for (qsizetype k = 0; k < words.size(); ++k) {
        const qsizetype at = words.at(k).isEmpty() ? -1 : text.indexOf(words.at(k), from, Qt::CaseInsensitive);
        hits.push_back({at < 0 ? 0 : qint64(at) + 1, k});
    }
    // An exchange sort, so words found at the same place keep the order of the list as far
    // as the exchanges leave it.
    for (size_t i = 0; i + 1 < hits.size(); ++i)
        for (size_t j = i + 1; j < hits.size(); ++j)
            if (hits[j].position < hits[i].position)
                std::swap(hits[i], hits[j]);
    for (const Hit &hit : hits)
        if (hit.position > 0)
            return {hit.position, qint64(words.at(hit.word).size())};
    return {};
}

void BoardFind::GenFindDlg()
{
    TextRequest request;
    request.parent = m_view.shell().dialogParent();
    request.title = QStringLiteral("検索");
    request.label = QStringLiteral("検索文字列");
    request.actionCaption = QStringLiteral("検索");
    request.cancelCaption = QStringLiteral("キャンセル");
    std::optional<QString> text;
    {
        AppMenuDisabler modal;
        text = gUi().askText(request);
    }
    if (!text)
        return;
    GenFindDlg1(*text);
}

void BoardFind::GenFindDlg1(const QString &text)
{
    GenFindDlgFromFind(1, 0, text);
}

void BoardFind::GenFindDlgFromFind(qint64 item, qint64 position, const QString &text)
{
    find.pFindIdx = item;
    find.pFindPos = position;
    find.pFindTxtAry = gSplitString(text);
    // The place comes from another view of the card's text (the caret of the find window's
    // preview may stand past the last match): when the card holds the words only before it,
    // its first match is shown rather than a later card's or none.
    if (item >= 1 && item <= page().pCIcnt && item < page().pCItem.size()
        && page().pCItem[item].kind.value_or(QString()) == QLatin1String("text")) {
        const QString cardText = cardStyledText(page().pCItem[item]).string();
        if (GetNextSearchString(cardText, find.pFindTxtAry).start == 0)
            find.pFindPos = 0;
    }
    GenFindDlg2(find.pFindIdx, find.pFindPos);
}

void BoardFind::scrollItemIntoView(qint64 n)
{
    // The editor opens over the sheet at the card's size: from the list or the whole view the
    // board goes back to the normal view first.
    m_acts.showSheetView();
    if (views.pMode != ViewNormal)
        return;
    const ItemRecord &card = page().pCItem[n];
    const QSize canvas = m_view.canvasRect().size();
    // A card that does not lie wholly in view is centred, or shown from its top-left corner
    // when it is larger than the canvas.
    const auto place = [](qint64 at, qint64 size, qint64 scroll, qint64 extent) -> std::optional<qint64> {
        if (at - scroll >= 0 && at - scroll + size <= extent)
            return std::nullopt;
        return at - std::max<qint64>(0, (extent - size) / 2);
    };
    ScrollBars bars = m_view.scrollBars();
    const QPoint scroll = m_view.scrollPosition();
    const std::optional<qint64> x =
        place(card.x.value_or(0) - sheet.pOSXmin, card.w.value_or(0), scroll.x(), canvas.width());
    const std::optional<qint64> y =
        place(card.y.value_or(0) - sheet.pOSYmin, card.h.value_or(0), scroll.y(), canvas.height());
    if (x && bars.h.enabled) {
        bars.h.scroll = std::clamp<qint64>(*x, 0, bars.h.maximum);
        m_view.setScrollBars(bars.h, std::nullopt, ScrollSet::AsUser);
    }
    if (y && bars.v.enabled) {
        bars.v.scroll = std::clamp<qint64>(*y, 0, bars.v.maximum);
        m_view.setScrollBars(std::nullopt, bars.v, ScrollSet::AsUser);
    }
}

void BoardFind::GenFindDlg2(qint64 start, qint64 position)
{
    find.pFindPos = position;
    for (qint64 i = std::max<qint64>(start, 1); i <= page().pCIcnt && i < page().pCItem.size(); ++i) {
        // Every card after the first is searched from its beginning.
        if (i != start)
            find.pFindPos = 0;
        const ItemRecord &card = page().pCItem[i];
        if (card.kind.value_or(QString()) != QLatin1String("text"))
            continue;
        const SearchSel hit = GetNextSearchString(cardStyledText(card).string(), find.pFindTxtAry);
        if (hit.start == 0) {
            find.pFindPos = 0;
            continue;
        }
        // Text typed into an open editor is stored before the editor moves to the hit.
        m_editor.EditFieldDone();
        scrollItemIntoView(i);
        m_editor.openEditorOnItem(i, false);
        m_view.setEditorSelection(hit.start - 1, hit.length);
        m_view.showEditorPosition(position);
        find.pFindIdx = i;
        find.pFindPos = m_view.editorSelectionStart() + m_view.editorSelectionLength() + 1;
        m_view.focusEditor();
        return;
    }
    gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("検索文字列が見つかりません。"), QString());
    find.pFindIdx = 1;
    find.pFindPos = 0;
}

} // namespace pinloft
