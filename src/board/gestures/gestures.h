#pragma once
// The gestures of the mouse, one class each. Which one a press starts:
//   a figure tool chosen          DrawFigureGesture   the figure from the press to the release
//   a selected object's body      MoveGesture         the object (or the selection) moves; a
//                                                     card released inside another card drops
//                                                     onto it (dropontocard.h)
//   a card's corner, a figure's   ResizeGesture       the card's size, the figure's end point
//   end point
//   an object not yet selected    SelectGesture       the press has selected it; nothing moves
//   empty canvas                  BandGesture         the rubber band (Option: a new card)
#include "board/gestures/autoscroll.h"
#include "board/gestures/gesture.h"

namespace pinloft {

class DrawFigureGesture final : public Gesture
{
public:
    explicit DrawFigureGesture(const GestureParts &parts) : m_parts(parts) {}
    void press(qint64 x, qint64 y, MouseKeys keys) override;
    bool move(qint64 x, qint64 y, MouseKeys keys) override;
    void release(qint64 x, qint64 y, MouseKeys keys, bool moved) override;

private:
    // The figure being drawn is shown once the pointer has a point.
    void DrawTempLine();
    GestureParts m_parts;
};

// A selected card or figure dragged by the pointer: the anchor is the press, each drag point
// draws the outline anew, and a release after motion commits it.
class ObjectDragGesture : public Gesture
{
public:
    void press(qint64 x, qint64 y, MouseKeys keys) override;
    bool move(qint64 x, qint64 y, MouseKeys keys) override;
    void release(qint64 x, qint64 y, MouseKeys keys, bool moved) override;
    bool hoverAfter() const override { return true; }

protected:
    // cardKind: the hover's pCkind that makes the dragged object a card rather than a figure.
    ObjectDragGesture(const GestureParts &parts, qint64 cardKind) : m_parts(parts), m_cardKind(cardKind) {}
    // Where the dragged object would lie if the button were released now.
    virtual void outline() = 0;
    virtual void commit() = 0;
    // The view scrolled at the canvas edge for the drag points; true when it moved.
    virtual bool scroll(std::array<qint64, 4> &, qint64, qint64) { return false; }

    GestureParts m_parts;
    bool m_card = false;

private:
    qint64 m_cardKind;
};

// The dragged object is a card (pCkind 1) or a figure (pDkind 1).
class MoveGesture final : public ObjectDragGesture
{
public:
    MoveGesture(const GestureParts &parts, AutoScroll &autoScroll)
        : ObjectDragGesture(parts, 1), m_autoScroll(autoScroll)
    {
    }
    void press(qint64 x, qint64 y, MouseKeys keys) override;

private:
    void outline() override { m_card ? ItemMove() : FigureMove(); }
    void commit() override { m_card ? ItemDone() : FigureDone(); }
    bool scroll(std::array<qint64, 4> &points, qint64 x, qint64 y) override { return m_autoScroll.step(points, x, y); }
    void ItemMove();
    void FigureMove();
    // The dragged object alone, or the whole selection with it.
    void ItemDone();
    void FigureDone();
    AutoScroll &m_autoScroll;
};

// A card's lower right corner (pCkind 2) or a figure's end point (pDkind 2 or 3).
class ResizeGesture final : public ObjectDragGesture
{
public:
    explicit ResizeGesture(const GestureParts &parts) : ObjectDragGesture(parts, 2) {}

private:
    void outline() override { m_card ? ItemResize() : FigureResize(); }
    void commit() override { m_card ? ItemDone() : FigureDone(); }
    void ItemResize();
    void FigureResize();
    void ItemDone();
    void FigureDone();
};

class SelectGesture final : public Gesture
{
public:
    explicit SelectGesture(const GestureParts &parts) : m_parts(parts) {}
    void press(qint64, qint64, MouseKeys) override {}
    bool move(qint64, qint64, MouseKeys) override { return false; }
    void release(qint64, qint64, MouseKeys, bool) override { m_parts.state.drag.pRSflg = false; }
    bool hoverAfter() const override { return true; }

private:
    GestureParts m_parts;
};

// The band in canvas pixels: a press on empty canvas in normal view starts it, each drag point
// moves its end, the release selects every live unlocked item and live figure of a shown group
// that lies wholly inside.
class BandGesture final : public Gesture
{
public:
    BandGesture(const GestureParts &parts, AutoScroll &autoScroll) : m_parts(parts), m_autoScroll(autoScroll) {}
    const BandState &state() const { return m_band; }
    void press(qint64 x, qint64 y, MouseKeys keys) override;
    bool move(qint64 x, qint64 y, MouseKeys keys) override;
    void release(qint64 x, qint64 y, MouseKeys keys, bool moved) override;
    void paint(QPainter &g) const override;

private:
    void DrawTempLineS();
    void MouseDownSelScope();
    GestureParts m_parts;
    AutoScroll &m_autoScroll;
    BandState m_band;
};

} // namespace pinloft
