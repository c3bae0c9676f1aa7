#include "board/widgets/documentviewpane.h"

#include "app/menutable.h"
#include "document/pagedraw.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace pinloft {

namespace {

// The sheet, drawn at its own size.
class SheetView : public QWidget
{
public:
    SheetView(const Page &page, QWidget *parent) : QWidget(parent), m_page(page) {}

    // The sheet, or more when cards lie beyond it.
    void fitToSheet()
    {
        qint64 w = std::max(m_page.pPref[3], m_page.pPref[27] - m_page.pPref[29]);
        qint64 h = std::max(m_page.pPref[4], m_page.pPref[28] - m_page.pPref[30]);
        for (qint64 n = 1; n <= m_page.pCIcnt && n < m_page.pCItem.size(); ++n) {
            const ItemRecord &item = m_page.pCItem[n];
            w = std::max(w, item.x.value_or(0) + item.w.value_or(0) - m_page.pPref[29]);
            h = std::max(h, item.y.value_or(0) + item.h.value_or(0) - m_page.pPref[30]);
        }
        resize(int(std::clamp<qint64>(w, 1, 32000)), int(std::clamp<qint64>(h, 1, 32000)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setClipRect(rect());
        m_page.DrawCanvas(painter, m_page.pPref[29], m_page.pPref[30], 1.0, m_page.pPref[39] != 0);
    }

private:
    const Page &m_page;
};

} // namespace

DocumentViewPane::DocumentViewPane(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("DocumentViewPane"));
    setWidget(new SheetView(m_page, this));
    setWidgetResizable(false);
}

bool DocumentViewPane::InitApp()
{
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
    static_cast<SheetView *>(widget())->fitToSheet();
    return loaded;
}

void DocumentViewPane::actionMenu(const QString &name)
{
    if (name == u"FileSave" || name == u"FileSaveAs") {
        if (m_page.SaveBDB(m_title, name == u"FileSaveAs" || m_page.pOld))
            m_page.SaveBDBrscs();
    } else if (name == u"FileSaveTmpl") {
        m_page.SaveAsTmpl();
    }
}

void DocumentViewPane::enableMenuItems(MenuModel &menu)
{
    menu.setEnabled(QStringLiteral("FileSaveAs"), true);
    menu.setEnabled(QStringLiteral("FileSaveTmpl"), true);
}

QSize DocumentViewPane::canvasSize() const
{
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
