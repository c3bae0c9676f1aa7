/*
 * Shows one document as a scrolled sheet and serves as the page's host and as the tab's pane. The
 * scroll area owns a sheet widget that holds only references to the pane's page and found number,
 * so a change to either shows at the next paint. The opener fills the public fields and then calls
 * InitApp, which hands them to the page, loads or imports, and sizes the sheet. Menu commands and
 * searches then act on that same page.
 */
#include "board/widgets/documentviewpane.h"

#include "common/menutable.h"
#include "document/pagedraw.h"
#include "document/pdfexport.h"
#include "document/textexport.h"
#include "document/widgets/printcommand.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace pinloft {

namespace {

// The sheet, drawn at its own size.
class SheetView : public QWidget
{
public:
    SheetView(const Page &page, const qint64 &found, QWidget *parent) : QWidget(parent), m_page(page), m_found(found) {}

    // Where an item lies in the view.
    QRect itemRect(qint64 n) const
    {
        // Page coordinates become view coordinates by subtracting pPref[29] and pPref[30]: x 120
        // with pPref[29] at -40 gives 160. The caller must have checked n against the list.
        const ItemRecord &item = m_page.pCItem[n];
        return QRect(int(item.x.value_or(0) - m_page.pPref[29]), int(item.y.value_or(0) - m_page.pPref[30]),
                     int(item.w.value_or(0)), int(item.h.value_or(0)));
    }

    // The sheet, or more when cards lie beyond it.
    void fitToSheet()
    {
        qint64 w = std::max(m_page.pPref[3], m_page.pPref[27] - m_page.pPref[29]);
        qint64 h = std::max(m_page.pPref[4], m_page.pPref[28] - m_page.pPref[30]);
        // Items count from 1, and the second test keeps the index inside the list should pCIcnt
        // run past it. An item at x 900, 300 wide, with pPref[29] at -100 ends at 1300, so a 1000
        // wide sheet grows to 1300.
        for (qint64 n = 1; n <= m_page.pCIcnt && n < m_page.pCItem.size(); ++n) {
            const ItemRecord &item = m_page.pCItem[n];
            w = std::max(w, item.x.value_or(0) + item.w.value_or(0) - m_page.pPref[29]);
            h = std::max(h, item.y.value_or(0) + item.h.value_or(0) - m_page.pPref[30]);
        }
        // The clamp comes before the narrowing to int, so an extreme coordinate cannot wrap.
        resize(int(std::clamp<qint64>(w, 1, 32000)), int(std::clamp<qint64>(h, 1, 32000)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setClipRect(rect());
        m_page.DrawCanvas(painter, m_page.pPref[29], m_page.pPref[30], 1.0, m_page.pPref[39] != 0);
        // Zero means nothing found. The frame is painted after the page, so it lies over the
        // cards.
        if (m_found >= 1 && m_found <= m_page.pCIcnt && m_found < m_page.pCItem.size()) {
            // The found card, framed like a selection.
            painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(itemRect(m_found).adjusted(-2, -2, 2, 2));
        }
    }

private:
    const Page &m_page;
    const qint64 &m_found;
};

} // namespace

DocumentViewPane::DocumentViewPane(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("DocumentViewPane"));
    setWidget(new SheetView(m_page, m_found, this));
    setWidgetResizable(false);
}

bool DocumentViewPane::InitApp()
{
    // The host is set before the page's own InitApp runs, and the path, encoding and date follow
    // after it.
    m_page.pBrd = this;
    m_page.InitApp();
    m_page.pIdxPath = pIdxPath;
    m_page.pInEnc = pInEnc;
    m_page.pDateM = pDateM;
    bool loaded = true;
    if (pInport) {
        loaded = m_page.LoadFileText();
        // The imported text has no file yet: it is a new, changed document.
        m_page.pDoc.clear();
        m_changed = loaded;
    } else if (!pIdxPath.isEmpty()) {
        loaded = m_page.LoadFile();
    } else {
        m_page.pDateC = QDateTime::currentDateTime();
        m_page.pDateM = m_page.pDateC;
    }
    // The sheet can be measured only once the items are in, and this is done after a failed load
    // too.
    static_cast<SheetView *>(widget())->fitToSheet();
    return loaded;
}

void DocumentViewPane::actionMenu(const QString &name)
{
    if (name == u"FileExport") {
        SaveExportTxt(m_page, m_title, window());
    } else if (name == u"FileExportPDF") {
        SaveExportPDFNSX(m_page, m_title, window());
    } else if (name == u"FilePrint") {
        PrintFileNS(m_page, window());
    } else if (name == u"DocPrintRect") {
        // The overlay is a flag on the page, so the sheet must be repainted to show the change.
        m_page.pParea = !m_page.pParea;
        widget()->update();
    }
}

void DocumentViewPane::enableMenuItems(MenuModel &menu)
{
    // "FileExportHTML" stays disabled until the page HTML export exists.
    for (const char *name : {"FileExport", "FileExportPDF", "FilePrint", "DocPrintRect"})
        menu.setEnabled(QString::fromLatin1(name), true);
    setToggleMenuCaption(menu);
}

void DocumentViewPane::setToggleMenuCaption(MenuModel &menu)
{
    // The caption names what the next click will do, not the present state.
    menu.setText(QStringLiteral("DocPrintRect"),
                 m_page.pParea ? QStringLiteral("印刷可能領域を非表示") : QStringLiteral("印刷可能領域を表示"));
}

QSize DocumentViewPane::canvasSize() const
{
    // The viewport leaves out the scroll bars and frame, while viewState gives the whole pane's
    // size.
    return viewport()->size();
}

PageViewState DocumentViewPane::viewState() const
{
    PageViewState state;
    state.width = width();
    state.height = height();
    state.scrollX = horizontalScrollBar()->value();
    state.scrollY = verticalScrollBar()->value();
    return state;
}

void DocumentViewPane::savedAs(const QString &path, const QString &title)
{
    pIdxPath = path;
    m_title = title;
}

} // namespace pinloft

namespace pinloft {

void DocumentViewPane::showFoundItem(qint64 itemNo, qint64 position, const QString &words)
{
    Q_UNUSED(position);
    Q_UNUSED(words);
    // A number outside the list leaves the earlier mark and scroll position as they were.
    if (itemNo < 1 || itemNo > m_page.pCIcnt || itemNo >= m_page.pCItem.size())
        return;
    m_found = itemNo;
    auto *sheet = static_cast<SheetView *>(widget());
    const QRect r = sheet->itemRect(itemNo);
    // Half the card plus 20 as margin around its centre asks for the whole card: 200 by 100 gives
    // margins of 120 and 70.
    ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 20, r.height() / 2 + 20);
    sheet->update();
}

} // namespace pinloft
