// The hit list's clicks, the preview of a hit with its matches marked, the next match, and
// opening a document at a hit.
#include "find/widgets/containerfindf.h"

#include "common/attributedstring.h"
#include "common/cautiondlg.h"
#include "common/searchsplit.h"
#include "common/userinteraction.h"
#include "find/finditems.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

namespace pinloft {

namespace {

const QColor kMarkColour(255, 215, 0);
const QString kGone = QStringLiteral("この検索結果の項目は見つかりません。");

} // namespace

bool ContainerFindF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listbox1->viewport()) {
        const QEvent::Type t = event->type();
        if (t == QEvent::Resize)
            fitColumns(); // the two visible columns share the list's width
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A click reaches the list before the list selects the row.
            if (mouse->button() == Qt::LeftButton && m_listbox1->indexAt(mouse->position().toPoint()).isValid())
                Listbox1_CellClick();
            if (t == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
                // Let the list select the row first, then act on the double click.
                const bool handled = QWidget::eventFilter(watched, event);
                QTimer::singleShot(0, this, [this] { Listbox1_DoubleClick(); });
                return handled;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

qint64 ContainerFindF::selectedRow() const
{
    const QModelIndexList selected = m_listbox1->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

bool ContainerFindF::Listbox1_CellClick()
{
    if (m_listClick == 0)
        m_listIndexB = selectedRow();
    ++m_listClick;
    m_timer1->start();
    return false;
}

void ContainerFindF::Timer1_Action()
{
    const qint64 row = selectedRow();
    if (row >= 0 && row != m_listIndexB && m_ebl)
        ShowSelText();
    m_listClick = 0;
}

void ContainerFindF::Listbox1_DoubleClick()
{
    m_listClick = 0;
    m_timer1->stop();
    const qint64 row = selectedRow();
    if (row >= 0 && row != m_listIndexB)
        ShowSelText();
    LaunchDoc();
}

void ContainerFindF::Listbox1_Change()
{
    if (selectedRow() >= 0)
        return;
    m_textArea1->setPlainText(QString());
    m_listClick = 0;
    setFindNext(false);
}

std::optional<QString> ContainerFindF::hitText(const FindHit &hit) const
{
    // The hit's document is read again: a folder hit from its file, an open document from
    // its pane, if that is still there.
    FindDocument doc;
    if (m_mode == FindScopeOpen) {
        const QPointer<QObject> pane = hit.openDocument >= 0 && hit.openDocument < m_openPanes.size()
                                           ? m_openPanes[hit.openDocument]
                                           : QPointer<QObject>();
        const std::optional<FindTabSnapshot> open = m_host.openDocument(pane);
        if (!open)
            return std::nullopt;
        doc = FindContentTab(open->items, open->count);
    } else if (FindContent2(hit.path, doc) == FindReadStatus::Unregistered) {
        return std::nullopt;
    }
    return gFindItemText(doc, hit.itemNo);
}

void ContainerFindF::showGone(const QString &explanation)
{
    m_textArea1->setPlainText(kGone + u'\n' + explanation);
    m_findInitial = SearchSel{};
    m_findPos = 0;
    setFindNext(false);
}

void ContainerFindF::ShowSelText()
{
    const qint64 row = selectedRow();
    if (row < 0 || row >= hits().size())
        return;
    m_findPos = 0;
    const FindHit &hit = hits()[row];
    const std::optional<QString> text = hitText(hit);
    if (!text) {
        showGone(m_mode == FindScopeOpen ? QStringLiteral("書類はすでに閉じられています。")
                                         : QStringLiteral("書類が移動・削除されたか、内容が変わっています。"));
        return;
    }
    const SearchSel first = GetNextSearchString(*text, m_words, 0);
    SetPseudoHighlight(*text);
    selectInPreview(first);
    m_findInitial = first;
    setFindNext(true);
}

void ContainerFindF::SetPseudoHighlight(const QString &text)
{
    // The marks follow the search field as it is now, not the words of the search.
    const QList<SearchSel> matches = gFindAllMatches(text, gSplitString(m_textField1->text()));
    AttributedString styled = gAttrStringGenWithParam(text, QStringLiteral("System"), 10, Qt::black, kDefaultParagraph, 0);
    for (const SearchSel &m : matches)
        gAttrStringSetBGcolor(styled, NSRange{m.start - 1, m.length}, kMarkColour);
    gAttrStringSetPtr(*m_textArea1->document(), styled);
}

void ContainerFindF::selectInPreview(const SearchSel &match)
{
    if (match.start > 0) {
        QTextCursor cursor(m_textArea1->document());
        cursor.setPosition(int(match.start - 1));
        cursor.setPosition(int(match.start - 1 + match.length), QTextCursor::KeepAnchor);
        m_textArea1->setTextCursor(cursor);
        m_textArea1->ensureCursorVisible();
        m_findPos = cursor.selectionStart() + (cursor.selectionEnd() - cursor.selectionStart()) + 1;
    } else {
        // Nothing of the words in the text (it changed since the search): the start.
        m_textArea1->moveCursor(QTextCursor::Start);
        m_findPos = 0;
    }
    m_textArea1->setFocus();
}

void ContainerFindF::ShowNextText()
{
    SearchSel next = GetNextSearchString(m_textArea1->toPlainText(), m_words, m_findPos);
    if (next.start == 0) {
        gUi().beep();
        gCautionDlg1(window(), QStringLiteral("これ以上は見つかりません。"), QString());
        next = m_findInitial;
        if (next.start == 0)
            return;
    }
    selectInPreview(next);
}

void ContainerFindF::setFindNext(bool on)
{
    if (m_findNext == on)
        return;
    m_findNext = on;
    Q_EMIT findNextChanged(on);
}

void ContainerFindF::LaunchDoc()
{
    const qint64 row = selectedRow();
    if (row < 0 || row >= hits().size())
        return;
    const FindHit hit = hits()[row];
    const QString words = m_textField1->text();
    // The board's find starts at the match the preview shows, or at the start of the text.
    const qint64 position = m_findNext ? m_textArea1->textCursor().selectionStart() : 0;
    if (m_mode == FindScopeFolder) {
        m_host.openHitFile(hit.path, hit.itemNo, position, words);
        return;
    }
    const QPointer<QObject> pane =
        hit.openDocument >= 0 && hit.openDocument < m_openPanes.size() ? m_openPanes[hit.openDocument] : QPointer<QObject>();
    if (!m_host.openHitTab(pane, hit.itemNo, position, words))
        gCautionDlg1(window(), QStringLiteral("この書類はすでに閉じられています。"),
                     QStringLiteral("検索をやり直して下さい。"));
}

} // namespace pinloft
