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
    if (name == u"FileExport") {
        SaveExportTxt(m_page, m_title, window());
    } else if (name == u"FileExportPDF") {
        SaveExportPDFNSX(m_page, m_title, window());
    } else if (name == u"FilePrint") {
        PrintFileNS(m_page, window());
    } else if (name == u"DocPrintRect") {
        m_page.pParea = !m_page.pParea;
        widget()->update();
    }
}

namespace {
// "FileExportHTML" stays out until the page HTML export exists.
const char *const kViewCommands[] = {"FileExport", "FileExportPDF", "FilePrint", "DocPrintRect"};
}

bool DocumentViewPane::handlesCommand(const QString &name) const
{
    for (const char *command : kViewCommands)
        if (name == QLatin1String(command))
            return true;
    return false;
}

void DocumentViewPane::enableMenuItems(MenuModel &menu)
{
    for (const char *name : kViewCommands)
        menu.setEnabled(QString::fromLatin1(name), true);
    setToggleMenuCaption(menu);
}

void DocumentViewPane::setToggleMenuCaption(MenuModel &menu)
{
    menu.setText(QStringLiteral("DocPrintRect"),
                 m_page.pParea ? QStringLiteral("印刷可能領域を非表示") : QStringLiteral("印刷可能領域を表示"));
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
