// The double click on the canvas: a text card opens in the in-place editor there, a link card
// opens its target. (A click on empty canvas stores and hides the editor: see band.cpp.)
#include "board/gestures/boardgestures.h"

#include "common/docprefs.h"
#include "document/model/cardkinds.h"
#include "document/draw/drawcanvas.h"
#include "document/draw/drawgeom.h"
#include "document/page/drawpage.h"

#include <utility>

namespace pinloft {

void BoardGestures::CanvasBack_DoubleClick(qint64 x, qint64 y)
{
    st.pEditDbl = true;
    // The double click is no drag: its release commits nothing.
    m_mouse.pressed = false;
    if (Gesture *gesture = std::exchange(m_running, nullptr))
        gesture->cancel();
    m_acts.commitEditor();
    m_acts.hideEditor();
    m_selection.ItemUnSelect();
    m_view.requestPaint(3);
    MouseDownDouble(x, y);
}

void BoardGestures::MouseDownDouble(qint64 x, qint64 y)
{
    // The card under the pointer answers, not the one an earlier hover prepared for a drag.
    m_mouse.pCkind = 0;
    m_mouse.drag.pCdrg = 0;
    m_mouse.pObjMove = false;
    const QPoint sheet = sheetPointOf(x, y);
    const qint64 r = ItemNoGet(sheet.x(), sheet.y(), MouseKeys{});
    st.pCmode = r;
    if (r != 1 || st.pCsel < 1) {
        if (r != 1)
            st.pCsel = 0;
        return;
    }
    setPointer(PointerShape::Arrow);
    const QString kind = page().pCItem[st.pCsel].kind.value_or(QString());
    if (kind == cardkind::Text)
        m_acts.openEditorOn(st.pCsel, true);
    else if (kind == cardkind::Binder)
        m_acts.runCommand(QStringLiteral("LinkLaunchBind"));
    else if (cardkind::isLink(kind))
        m_acts.runCommand(QStringLiteral("LinkLaunch"));
}

QPoint BoardGestures::sheetPointOf(qint64 x, qint64 y) const
{
    if (views.pMode == ViewWhole) {
        // The whole view shows the extent scaled into the canvas from its corner.
        const QSize canvas = m_view.canvasRect().size();
        const qint64 minX = pref(docpref::MinX);
        const qint64 minY = pref(docpref::MinY);
        const auto fit = wholeViewFit(pref(docpref::MaxX) - minX, pref(docpref::MaxY) - minY, canvas.width(),
                                      canvas.height());
        if (fit && fit->scale > 0)
            return QPoint(int(minX + double(x) / fit->scale - sheet.pOSXoff),
                          int(minY + double(y) / fit->scale - sheet.pOSYoff));
    }
    const QPoint scroll = m_view.scrollPosition();
    return QPoint(int(x + scroll.x()), int(y + scroll.y()));
}

qint64 BoardGestures::itemAt(qint64 sx, qint64 sy) const
{
    const DrawDoc doc = drawDocOf(page(), KeptDrawing::Used);
    for (qint64 n = std::min<qint64>(page().pCIcnt, page().pCItem.size() - 1); n >= 1; --n) {
        const ItemRecord &item = page().pCItem[n];
        if (item.kind.value_or(QString()) == QLatin1String("del") || !DrawCanvasGroup(doc, false, n))
            continue;
        const qint64 left = item.x.value_or(0) - sheet.pOSXoff;
        const qint64 top = item.y.value_or(0) - sheet.pOSYoff;
        if (left <= sx && sx <= left + item.w.value_or(0) && top <= sy && sy <= top + item.h.value_or(0))
            return n;
    }
    return 0;
}

} // namespace pinloft
