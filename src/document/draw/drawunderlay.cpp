#include "document/draw/drawunderlay.h"

#include <algorithm>

namespace pinloft {

bool PassUnderlay::over(qint64 n) const
{
    return std::binary_search(cards.begin(), cards.end(), n);
}

namespace {

// Boxes filed in square cells of the view, so that each box is compared only with those near it.
class CellGrid
{
public:
    CellGrid(const QRect &visible, int cell, size_t boxes) : m_visible(visible), m_cell(cell)
    {
        m_columns = visible.width() / m_cell + 1;
        m_heads.assign(size_t(m_columns) * size_t(visible.height() / m_cell + 1), -1);
        m_filed.reserve(boxes);
    }
    // Whether box meets a filed one; filed itself afterwards. Painting may reach a pixel past
    // a box's edge (smoothed ellipses), so boxes count as a pixel larger all round.
    bool meetsAndFile(const QRect &box)
    {
        const QRect shown = box.adjusted(-1, -1, 1, 1) & m_visible;
        if (shown.isEmpty())
            return false;
        const int left = (shown.left() - m_visible.left()) / m_cell, right = (shown.right() - m_visible.left()) / m_cell;
        const int top = (shown.top() - m_visible.top()) / m_cell, bottom = (shown.bottom() - m_visible.top()) / m_cell;
        bool meets = false;
        for (int cy = top; cy <= bottom; ++cy) {
            for (int cx = left; cx <= right; ++cx) {
                int &head = m_heads[size_t(cy) * size_t(m_columns) + size_t(cx)];
                for (int at = head; at >= 0 && !meets; at = m_filed[size_t(at)].next)
                    meets = m_filed[size_t(at)].box.intersects(shown);
                m_filed.push_back({shown, head});
                head = int(m_filed.size() - 1);
            }
        }
        return meets;
    }

private:
    // The boxes of each cell, a list threaded through one array.
    struct Filed {
        QRect box;
        int next;
    };
    QRect m_visible;
    int m_cell;
    int m_columns = 0;
    std::vector<int> m_heads;
    std::vector<Filed> m_filed;
};

// Cells about twice as wide as the cards are on average, so that a card meets few cells
// and a cell holds few boxes whether the pass is at full size or a whole view's scale.
int cellFor(std::span<const PassCard> cards)
{
    qint64 sum = 0;
    for (const PassCard &card : cards)
        sum += std::clamp(std::max(card.box.width(), card.box.height()), 0, 1024);
    return int(std::clamp<qint64>(2 * sum / qint64(cards.size()), 16, 128));
}

} // namespace

std::vector<qint64> cardsOverUnderlay(std::span<const QRect> beneath, std::span<const PassCard> cards,
                                      const QRect &visible)
{
    std::vector<qint64> over;
    if (visible.isEmpty() || cards.empty())
        return over;
    CellGrid grid(visible, cellFor(cards), beneath.size() + cards.size());
    for (const QRect &box : beneath)
        grid.meetsAndFile(box);
    for (const PassCard &card : cards) {
        if (!grid.meetsAndFile(card.box))
            over.push_back(card.n);
    }
    std::sort(over.begin(), over.end());
    return over;
}

CardUnderlayKey underlayKeyAt(const ViewUnderlay &under, const QPoint &corner)
{
    const auto phase = [](qint64 at, qint64 first, qint64 step) -> qint64 {
        if (step < 1)
            return 0;
        const qint64 r = (at - first) % step;
        return r < 0 ? r + step : r;
    };
    return CardUnderlayKey{true,
                           under.line,
                           under.stepX,
                           under.stepY,
                           phase(corner.x(), under.firstX, under.stepX),
                           phase(corner.y(), under.firstY, under.stepY)};
}

CardFace changedPart(const QImage &painted, const QImage &under)
{
    const int width = painted.width(), height = painted.height();
    const auto row = [](const QImage &image, int y) { return reinterpret_cast<const QRgb *>(image.constScanLine(y)); };
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const QRgb *now = row(painted, y);
        const QRgb *before = row(under, y);
        int l = 0;
        while (l < width && now[l] == before[l])
            ++l;
        if (l == width)
            continue;
        int r = width - 1;
        while (now[r] == before[r])
            --r;
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0)
        return {painted.copy(0, 0, 1, 1), QPoint(0, 0)};
    const QRect changed(left, top, right - left + 1, bottom - top + 1);
    return {painted.copy(changed), changed.topLeft()};
}

} // namespace pinloft
