/*
 * Works out how cards sit on what was painted before them, so that a card's face can be matched to
 * its background and cut down to the pixels it changed. cardsOverUnderlay files the boxes beneath
 * and then the cards in a cell grid, and lists the cards that met nothing filed earlier.
 * underlayKeyAt describes the repeating background at a card's corner, and changedPart compares an
 * image with the one under it.
 */
#include "document/drawunderlay.h"

#include <algorithm>

namespace pinloft {

bool PassUnderlay::over(qint64 n) const
{
    // The binary search needs cards in ascending order, the order cardsOverUnderlay returns.
    return std::binary_search(cards.begin(), cards.end(), n);
}

namespace {

// Boxes filed in square cells of the view, so that each box is compared only with those near it.
class CellGrid
{
public:
    explicit CellGrid(const QRect &visible) : m_visible(visible)
    {
        m_columns = visible.width() / kCell + 1;
        // The extra column and row take the remainder: a view 300 wide gets 3 columns, and its
        // last pixel, at offset 299, falls in column 2.
        m_cells.resize(size_t(m_columns) * size_t(visible.height() / kCell + 1));
    }
    // Whether box meets a filed one; filed itself afterwards. Painting may reach a pixel past
    // a box's edge (smoothed ellipses), so boxes count as a pixel larger all round.
    bool meetsAndFile(const QRect &box)
    {
        // Clipping to the view keeps the cell indexes below in range. As both boxes grow, a gap of
        // one pixel still counts as meeting and a gap of two does not.
        const QRect shown = box.adjusted(-1, -1, 1, 1) & m_visible;
        if (shown.isEmpty())
            return false;
        const int left = (shown.left() - m_visible.left()) / kCell, right = (shown.right() - m_visible.left()) / kCell;
        const int top = (shown.top() - m_visible.top()) / kCell, bottom = (shown.bottom() - m_visible.top()) / kCell;
        bool meets = false;
        for (int cy = top; cy <= bottom; ++cy) {
            for (int cx = left; cx <= right; ++cx) {
                std::vector<QRect> &cell = m_cells[size_t(cy) * size_t(m_columns) + size_t(cx)];
                meets = meets || std::any_of(cell.begin(), cell.end(), [&](const QRect &r) { return r.intersects(shown); });
                // The box goes into each cell it touches even after a meeting is found, since
                // later boxes must still be compared with it.
                cell.push_back(shown);
            }
        }
        return meets;
    }

private:
    static constexpr int kCell = 128;
    QRect m_visible;
    int m_columns = 0;
    std::vector<std::vector<QRect>> m_cells;
};

} // namespace

std::vector<qint64> cardsOverUnderlay(std::span<const QRect> beneath, std::span<const PassCard> cards,
                                      const QRect &visible)
{
    std::vector<qint64> over;
    if (visible.isEmpty())
        return over;
    CellGrid grid(visible);
    for (const QRect &box : beneath)
        grid.meetsAndFile(box);
    for (const PassCard &card : cards) {
        // The order of cards matters: a card is compared only with earlier ones, so the lower of
        // two overlapping cards can be listed while the upper is not. A card wholly outside the
        // view meets nothing and is listed too.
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
        // The C++ remainder takes the sign of the dividend: at 3, first 10 and step 8 give -7,
        // which becomes 1, the same phase as at 11.
        return r < 0 ? r + step : r;
    };
    return CardUnderlayKey{true,
                           under.line,
                           under.stepX,
                           under.stepY,
                           phase(corner.x(), under.firstX, under.stepX),
                           phase(corner.y(), under.firstY, under.stepY)};
}

// Both images must have the same size and 32-bit pixels, because rows are read as QRgb and
// compared by index.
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
        // This needs no bounds test, as the pixel at l is known to differ and stops it.
        while (now[r] == before[r])
            --r;
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, y);
        bottom = y;
    }
    // With no difference a single pixel is returned, so the face still has an image to draw.
    if (right < 0)
        return {painted.copy(0, 0, 1, 1), QPoint(0, 0)};
    const QRect changed(left, top, right - left + 1, bottom - top + 1);
    return {painted.copy(changed), changed.topLeft()};
}

} // namespace pinloft
