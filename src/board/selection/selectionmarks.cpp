// The selection marks over the board canvas: a frame with a corner handle around each selected
// item, an outline with a handle at each end of each selected figure, in the highlight colour;
// and the rubber band while it is dragged.
#include "board/selection/boardselection.h"
#include "board/boardstate.h"
#include "board/boardview.h"

#include "common/docprefs.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawgeom.h"
#include "document/page/page.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <numeric>
#include <vector>

namespace pinloft {

namespace {

// The canvas position of document points: at full size from the scroll position and view
// offsets, or through the whole view's scale.
struct MarkMapping {
    double scale = 1.0;
    qint64 originX = 0, originY = 0;
    QPointF at(qint64 x, qint64 y) const { return {double(x - originX) * scale, double(y - originY) * scale}; }
    double length(qint64 v) const { return double(v) * scale; }
};

// The objects whose marks can show on the painter's device, ascending: those the document's
// drawing index finds there (brought up to date from the records' change notes, so a board
// of any size costs only what changed), or every object when the painted area is unknown.
struct MarkCandidates {
    std::vector<qint32> items, figures;
};

MarkCandidates markCandidates(const Page &page, const QPainter &g, const MarkMapping &map)
{
    MarkCandidates found;
    const QPaintDevice *device = g.device();
    if (!device || !g.worldTransform().isIdentity() || !(map.scale > 0)) {
        found.items.resize(size_t(std::clamp<qint64>(page.pCIcnt, 0, page.pCItem.size() - 1)));
        std::iota(found.items.begin(), found.items.end(), 1);
        found.figures.resize(size_t(std::clamp<qint64>(page.pDIcnt, 0, page.pDItem.size() - 1)));
        std::iota(found.figures.begin(), found.figures.end(), 1);
        return found;
    }
    DrawIndex &index = page.pDrawCache.get()->index;
    index.sync(page.pCItem.list(), page.pCIcnt, page.pDItem.list(), page.pDIcnt, &page.pCItem.changes(),
               &page.pDItem.changes());
    // A frame lies 2 pixels outside its object; a few more keep rounding on the safe side.
    const double margin = 4 / map.scale + 1;
    const DrawIndex::Area area{double(map.originX) - margin, double(map.originY) - margin,
                               double(map.originX) + device->width() / map.scale + margin,
                               double(map.originY) + device->height() / map.scale + margin};
    index.items(area, found.items);
    index.figures(area, found.figures);
    return found;
}

} // namespace

void BoardSelection::DrawCanvasSelect2(QPainter &g) const
{
    const BoardState &st = BoardPart::st;
    const auto pref = [this](int index) { return page().pPref[size_t(index)]; };
    MarkMapping map;
    const QPoint scroll = m_view.scrollPosition();
    map.originX = scroll.x() + sheet.pOSXoff;
    map.originY = scroll.y() + sheet.pOSYoff;
    if (views.pMode == ViewWhole && pref(docpref::Paper) == docpref::PaperUnbounded) {
        const QSize canvas = m_view.canvasRect().size();
        const auto fit = wholeViewFit(pref(docpref::MaxX) - pref(docpref::MinX), pref(docpref::MaxY) - pref(docpref::MinY),
                                      canvas.width(), canvas.height());
        if (fit && fit->scale > 0) {
            map.scale = fit->scale;
            map.originX = pref(docpref::MinX);
            map.originY = pref(docpref::MinY);
        }
    }

    g.save();
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    g.setPen(QPen(highlight, 2));
    g.setBrush(Qt::NoBrush);
    const QString del = QStringLiteral("del");
    // Objects of a hidden group keep their "selected" for when the group is shown again, but
    // show no mark while they are not drawn.
    const auto hidden = [this](const std::optional<qint64> &gno) {
        for (const GroupRecord &group : page().pGroup)
            if (group.gno.value_or(0) == gno.value_or(0))
                return !group.gact.value_or(false);
        return false;
    };
    const MarkCandidates candidates = markCandidates(page(), g, map);
    for (const qint64 n : candidates.items) {
        const ItemRecord &item = page().pCItem[n];
        if (item.kind.value_or(QString()) == del || !item.selected.value_or(false) || hidden(item.gno))
            continue;
        const qint64 x = item.x.value_or(0), y = item.y.value_or(0), w = item.w.value_or(0), h = item.h.value_or(0);
        const QPointF corner = map.at(x, y);
        g.drawRect(QRectF(corner.x() - 2, corner.y() - 2, map.length(w) + 4, map.length(h) + 4));
        const QPointF end = map.at(x + w, y + h);
        g.fillRect(QRectF(end.x() - 10, end.y() - 10, 10, 10), highlight);
    }
    for (const qint64 n : candidates.figures) {
        const FigureRecord &f = page().pDItem[n];
        if (f.kind.value_or(QString()) == del || !f.selected.value_or(false) || hidden(f.gno))
            continue;
        const qint64 x1 = f.x1.value_or(0), y1 = f.y1.value_or(0), x2 = f.x2.value_or(0), y2 = f.y2.value_or(0);
        g.drawRect(QRectF(map.at(x1, y1), map.at(x2, y2)).normalized());
        // Each handle has a corner on its end point and lies toward the other end; on equal
        // coordinates handle 1 lies left of (above) its point and handle 2 right of (below).
        const QPointF p1 = map.at(x1, y1), p2 = map.at(x2, y2);
        g.fillRect(QRectF(p1.x() - (x1 < x2 ? 0 : 10), p1.y() - (y1 < y2 ? 0 : 10), 10, 10), highlight);
        g.fillRect(QRectF(p2.x() - (x1 < x2 ? 10 : 0), p2.y() - (y1 < y2 ? 10 : 0), 10, 10), highlight);
    }
    g.restore();
}

} // namespace pinloft
