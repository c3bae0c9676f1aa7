#pragma once
// ContainerParts: the parts palette ("拡張クリップボード") on screen. A column of thumbnail cells
// with their size captions, a selection frame, a scroll bar, tips, a contextual menu, the
// drag of the selected part onto a board, and the move of a part within the column with
// Option (Alt, or Shift where the desktop takes Alt-drags) held. The entries, their order and
// their clip-set files are the ClipSet's; this pane shows them and passes the user's gestures on.
#include "parts/clipset.h"

#include <QWidget>

#include <optional>

class QScrollBar;

namespace pinloft {

class PartsCanvas;

class ContainerParts : public QWidget
{
    Q_OBJECT
public:
    explicit ContainerParts(ClipSet &clipSet, QWidget *parent = nullptr);

    ClipSet &clipSet() const { return m_set; }

    // Public state read by the board: the display position the last press selected and
    // whether that press hit a part.
    qint64 pCsel = 0;
    bool pCidxFlg = false;
    // The part the last press hit, when it is still a live part.
    std::optional<PartEntry> currentPart() const;
    // The live part of an entry number.
    std::optional<PartEntry> partByNumber(qint64 number) const;

    // The start-up: settings defaults, the clip set, its links and thumbnails, the layout.
    void InitApp();
    // At quit: writes the clip set when it changed.
    void CloseWin();
    // A part was appended or the entries were replaced: lay out, size the picture, repaint.
    void entriesChanged();

    // The hit tests and gestures, in canvas coordinates (scroll offset not yet added).
    qint64 ItemInclude(qint64 x, qint64 y) const; // palette point, strictly inside; 0 none
    bool MouseDownItem(qint64 x, qint64 y, bool contextual);
    void MouseMove(qint64 x, qint64 y);
    void MouseUp(qint64 x, qint64 y);
    // A wheel turn over the canvas or the scroll bar: the pixels a touchpad gives, else 9
    // pixels a notch (120), parts of a notch from fine wheels added up.
    void MouseWheel(const QPoint &pixelDelta, const QPoint &angleDelta);
    void ItemDone();
    void ItemUnSelect();
    void ResetIdxItem();
    void ItemDelete();
    // A delete key: the selected part goes as by the contextual menu's "削除...".
    void DeleteKey();
    // The press on the selected part had the move modifier held: the release moves it.
    void armMove() { m_moveHeld = true; }
    bool moveArmed() const { return m_moveHeld; }
    // Drags the current part out of the palette from the press at a canvas point.
    void startDrag(qint64 x, qint64 y);
    // The captions of the contextual menu at this moment, and the command of one.
    QStringList contextMenuCaptions() const;
    void ContextualMenuAction(const QString &caption);
    // The tip for a canvas point: the text of the live part whose cell holds it strictly inside.
    QString tipAt(qint64 x, qint64 y, QRect *cell = nullptr) const;

    qint64 pScrY() const { return m_scrY; }
    QScrollBar *ScrollBarV() const { return m_scroll; }
    PartsCanvas *CanvasBack() const { return m_canvas; }
    // The content height: the next free cell plus one pitch.
    qint64 contentHeight() const;
    // Draws the column into a picture of the canvas's size (as painted).
    void DrawCanvas(QPainter &g) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InitOffScreen();
    PartEntry *entryAt(qint64 position);
    const PartEntry *entryAt(qint64 position) const;
    bool live(qint64 position) const;

    ClipSet &m_set;
    PartsCanvas *m_canvas = nullptr;
    QScrollBar *m_scroll = nullptr;
    qint64 m_scrY = 0;
    qint64 m_cidx = 0, m_ckind = 0, m_cidxNew = 0;
    bool m_objMove = false;
    bool m_moveHeld = false; // the press that armed a move had the move modifier held
    bool m_eb = false;
    double m_wheelRest = 0; // the part of a pixel that the wheel turns so far left over
    friend class PartsCanvas;
};

} // namespace pinloft
