/*
 * Lays out, paints and handles the mouse for the column of parts held in a ClipSet. A display
 * position goes through pCId to an entry number and from there to pCItem, and entries marked "del"
 * stay in both lists and are skipped. Hovering, pressing and releasing share state: MouseMove over
 * a selected part readies it, the next MouseDownItem keeps that selection, and MouseUp may
 * reorder. pCsel keeps the pressed position, while m_cidx also follows the hovering pointer, so
 * the two can differ. After a change to entries or order, ResetItemPos must run before
 * InitOffScreen, which sizes the scroll range from the layout.
 */
#include "parts/widgets/containerparts.h"

#include "common/cautiondlg.h"
#include "common/conversions.h"
#include "common/globals.h"
#include "common/styledtext.h"
#include "document/archive/attributedarchive.h"
#include "parts/clipsetprefs.h"
#include "parts/partdrag.h"
#include "parts/partentry.h"
#include "parts/widgets/partscanvas.h"
#include "parts/widgets/partsdialogs.h"

#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace pinloft {

namespace {

// All three channels at 255: 255 * 65536 + 255 * 256 + 255. InitApp stores this number as the
// default and DrawCanvas compares with it, so both must use the same constant.
constexpr qint64 kWhite = 16777215;
constexpr int kWheelStep = 9;

} // namespace

ContainerParts::ContainerParts(ClipSet &clipSet, QWidget *parent) : QWidget(parent), m_set(clipSet)
{
    setObjectName(QStringLiteral("ContainerParts"));
    m_canvas = new PartsCanvas(*this, this);
    m_canvas->setAccessibleName(QStringLiteral("拡張クリップボード"));
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("ScrollBarV"));
    m_scroll->setRange(0, 0);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(20);
    m_scroll->setTracking(true);
    m_scroll->setEnabled(false);
    // The painted offset m_scrY follows the bar here, so code that scrolls sets the bar's value
    // and leaves the offset to this handler. The canvas must already exist when the signal is
    // connected.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_scrY = value;
        if (m_set.pCIcnt >= 1)
            m_canvas->update();
    });
    // The wheel over the scroll bar scrolls as over the canvas.
    m_scroll->installEventFilter(this);
    m_set.pWindow = window();
    // The set calls back into this pane through the captured pointer, so the pane has to be alive
    // whenever the set reports a change.
    m_set.onEntriesChanged = [this] { entriesChanged(); };
}

// Both lists count from 1, so index 0 is refused in each. With pCId[1] = 3, position 1 gives
// pCItem[3]. The pointer leads into pCItem: do not keep it across a change to that list. A deleted
// entry is still returned; live() tells the difference.
PartEntry *ContainerParts::entryAt(qint64 position)
{
    if (position < 1 || position >= m_set.pCId.size())
        return nullptr;
    const qint64 n = m_set.pCId[position];
    return n >= 1 && n < m_set.pCItem.size() ? &m_set.pCItem[n] : nullptr;
}

const PartEntry *ContainerParts::entryAt(qint64 position) const
{
    return const_cast<ContainerParts *>(this)->entryAt(position);
}

bool ContainerParts::live(qint64 position) const
{
    const PartEntry *e = entryAt(position);
    return e && partKind(*e) != u"del";
}

std::optional<PartEntry> ContainerParts::currentPart() const
{
    if (!pCidxFlg || !live(pCsel))
        return std::nullopt;
    return *entryAt(pCsel);
}

// Looks in pCItem directly, not through pCId, so a number still finds its part after the column
// has been reordered.
std::optional<PartEntry> ContainerParts::partByNumber(qint64 number) const
{
    if (number < 1 || number > m_set.pCIcnt || number >= m_set.pCItem.size())
        return std::nullopt;
    const PartEntry &e = m_set.pCItem[number];
    if (partKind(e) == u"del")
        return std::nullopt;
    return e;
}

void ContainerParts::InitApp()
{
    // Defaults and the zero count go in before LoadFile, so they stand wherever the load sets
    // nothing.
    m_set.pPref[partspref::CaptionSize] = 10;
    m_set.pPref[partspref::Background] = kWhite;
    m_set.pPrefS[partsprefS::CaptionFont] = gDefFont;
    m_set.pCIcnt = 0;
    m_set.LoadFile();
    m_set.LinkItemGet();
    m_set.RestoreThumbnail();
    m_set.ResetItemPos();
    InitOffScreen();
    // From here on resizeEvent lays the column out as well; before this it only places the two
    // child widgets.
    m_eb = true;
    m_canvas->update();
}

void ContainerParts::CloseWin()
{
    m_set.CloseWin();
}

void ContainerParts::entriesChanged()
{
    m_set.ResetItemPos();
    InitOffScreen();
    m_canvas->update();
}

qint64 ContainerParts::contentHeight() const
{
    return m_set.pSy + m_set.pSh + m_set.pDy;
}

void ContainerParts::InitOffScreen()
{
    const qint64 d = contentHeight();
    const qint64 h = m_canvas->height();
    if (h < d) {
        m_scroll->setEnabled(true);
        // Content of 500 in a canvas of 300 gives a maximum of 200, which puts the last content
        // row at the bottom edge. When the maximum drops below the current value, Qt lowers the
        // value too, and valueChanged then corrects m_scrY.
        m_scroll->setMaximum(int(std::min<qint64>(d - h, std::numeric_limits<int>::max())));
        m_scroll->setPageStep(int(std::max<qint64>(1, h)));
    } else {
        m_scroll->setValue(0);
        m_scrY = 0;
        m_scroll->setMaximum(0);
        m_scroll->setEnabled(false);
    }
}

void ContainerParts::resizeEvent(QResizeEvent *)
{
    // The pane's form: canvas 94 wide beside a 15-pixel scroll bar.
    m_canvas->setGeometry(4, 0, 94, height());
    m_scroll->setGeometry(98, 0, 15, height());
    if (m_eb) {
        m_set.ResetItemPos();
        InitOffScreen();
    }
}

void ContainerParts::DrawCanvas(QPainter &g) const
{
    const qint64 pref12 = m_set.pPref[partspref::Background];
    // White, the palette's default, (or no colour) is the desktop's background for lists, which
    // a dark theme makes dark; another colour the user chose stays.
    const bool plain = pref12 < 0 || pref12 == kWhite;
    g.fillRect(QRect(0, 0, m_canvas->width(), m_canvas->height()),
               plain ? palette().color(QPalette::Base) : gClrItoC(pref12));
    g.save();
    // The background is filled before this shift, so it covers the whole canvas at every scroll
    // position while the cells move.
    g.translate(0, -double(m_scrY));
    QFont font(m_set.pPrefS[partsprefS::CaptionFont].isEmpty() ? gDefFont : m_set.pPrefS[partsprefS::CaptionFont]);
    const qint64 size = m_set.pPref[partspref::CaptionSize];
    // A size of 0 or less becomes 10, since a font needs a positive pixel size; others are held
    // within 6 to 48, so 3 gives 6 and 100 gives 48.
    font.setPixelSize(int(std::clamp<qint64>(size > 0 ? size : 10, 6, 48)));
    g.setFont(font);
    for (qint64 i = 1; i <= m_set.pCIcnt; ++i) {
        if (!live(i))
            continue;
        const PartEntry &e = *entryAt(i);
        const qint64 sx = partInt(e.Sx), sy = partInt(e.Sy);
        if (e.thumb && !e.thumb->isNull())
            g.drawImage(QPoint(int(sx), int(sy)), *e.thumb);
        else
            g.fillRect(QRect(int(sx), int(sy), int(m_set.pSw), int(m_set.pSh)), Qt::lightGray);
        g.setPen(plain ? palette().color(QPalette::Text) : QColor(Qt::black));
        // The point is the text's baseline, 12 pixels below the cell, and the caption is the
        // entry's own size, such as "120x80", not the thumbnail's.
        g.drawText(QPoint(int(sx), int(sy + m_set.pSh + 12)),
                   QString::number(partInt(e.w)) + u'x' + QString::number(partInt(e.h)));
    }
    // The frames get a second pass so that no later thumbnail or caption is painted over them.
    for (qint64 i = 1; i <= m_set.pCIcnt; ++i) {
        if (!live(i) || !partBool(entryAt(i)->selected))
            continue;
        const PartEntry &e = *entryAt(i);
        g.setPen(QPen(palette().color(QPalette::Highlight), 2));
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRect(int(partInt(e.Sx) - 2), int(partInt(e.Sy) - 2), int(m_set.pSw + 2), int(m_set.pSh + 2)));
    }
    g.restore();
}

// The caller adds the scroll offset to y first. With Sx 10 and pSw 80, x from 11 to 89 hits. The
// first match in display order wins, and 0 can mean none because positions start at 1.
qint64 ContainerParts::ItemInclude(qint64 x, qint64 y) const
{
    for (qint64 i = 1; i <= m_set.pCIcnt; ++i) {
        if (!live(i))
            continue;
        const PartEntry &e = *entryAt(i);
        const qint64 sx = partInt(e.Sx), sy = partInt(e.Sy);
        if (sx < x && x < sx + m_set.pSw && sy < y && y < sy + m_set.pSh)
            return i;
    }
    return 0;
}

// Returns true when the press may start a drag or a move. A first press on a part selects it and
// returns false, because m_ckind has just been cleared; once MouseMove has found the pointer over
// that selected part, the next press skips the hit test and returns true. A contextual press
// repeats the hit test every time and returns false.
bool ContainerParts::MouseDownItem(qint64 x, qint64 y, bool contextual)
{
    if (!m_objMove || contextual) {
        // The selecting hit test: the pressed part alone is selected, or none.
        m_cidx = 0;
        pCsel = 0;
        m_ckind = 0;
        pCidxFlg = false;
        const qint64 py = y + m_scrY;
        for (qint64 i = 1; i <= m_set.pCIcnt; ++i) {
            if (!live(i))
                continue;
            PartEntry &e = *entryAt(i);
            e.selected = false;
            const qint64 sx = partInt(e.Sx), sy = partInt(e.Sy);
            // Edges count here: with Sx 10 and pSw 80, x from 10 to 90 hits, one pixel more on
            // each side than in ItemInclude.
            if (sx <= x && x <= sx + m_set.pSw && sy <= py && py <= sy + m_set.pSh) {
                m_cidx = pCsel = i;
                e.selected = true;
                pCidxFlg = true;
            }
        }
    }
    m_canvas->update();
    if (m_cidx < 1 || contextual)
        return false;
    return m_ckind == 1;
}

// For moves without the left button. It overwrites m_cidx with the hovered selected part, or 0
// elsewhere, but leaves pCsel and the selection alone.
void ContainerParts::MouseMove(qint64 x, qint64 y)
{
    const qint64 i = ItemInclude(x, y + m_scrY);
    if (i > 0 && partBool(entryAt(i)->selected)) {
        m_canvas->setCursor(Qt::OpenHandCursor);
        m_objMove = true;
        m_ckind = 1;
        m_cidx = i;
        return;
    }
    m_canvas->unsetCursor();
    m_objMove = false;
    m_ckind = 0;
    m_cidx = 0;
}

void ContainerParts::MouseUp(qint64 x, qint64 y)
{
    if (pCidxFlg) {
        if (m_ckind > 0 && m_moveHeld) {
            // A release outside the cells gives 0, and ItemDone then leaves the order as it is.
            m_cidxNew = ItemInclude(x, y + m_scrY);
            ItemDone();
        }
    } else {
        ItemUnSelect();
    }
    // Cleared on each release, so a held modifier counts for one press only.
    m_moveHeld = false;
}

void ContainerParts::MouseWheel(const QPoint &pixelDelta, const QPoint &angleDelta)
{
    // Turned away from the user (positive), the column moves down: the offset gets smaller.
    m_wheelRest -= pixelDelta.isNull() ? angleDelta.y() / 120.0 * kWheelStep : double(pixelDelta.y());
    // Only whole pixels reach the bar. A turn of 15 is 15 / 120 * 9 = 1.125, so the value drops by
    // 1 and -0.125 waits for the next event; truncating toward zero keeps the remainder's sign.
    const double whole = std::trunc(m_wheelRest);
    m_wheelRest -= whole;
    if (whole != 0)
        m_scroll->setValue(int(std::clamp<double>(m_scroll->value() + whole, m_scroll->minimum(), m_scroll->maximum())));
}

bool ContainerParts::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (m_scroll->isEnabled())
            MouseWheel(wheel->pixelDelta(), wheel->angleDelta());
        // Taken even while the bar is disabled, so neither the bar's own wheel step nor a parent
        // widget acts on it.
        wheel->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Takes the moved number out and shifts those between by one place. With order 1 2 3 4, moving
// position 4 to 2 gives 1 4 2 3, and moving 1 to 3 gives 2 3 1 4. Only pCId changes, so entry
// numbers stay valid.
void ContainerParts::ItemDone()
{
    if (m_cidxNew != 0 && m_ckind == 1 && pCidxFlg && m_cidx >= 1 && m_cidx <= m_set.pCIcnt
        && m_cidxNew <= m_set.pCIcnt) {
        const qint64 a = m_set.pCId[m_cidx];
        if (m_cidxNew < m_cidx)
            for (qint64 i = m_cidx; i > m_cidxNew; --i)
                m_set.pCId[i] = m_set.pCId[i - 1];
        else
            for (qint64 i = m_cidx; i < m_cidxNew; ++i)
                m_set.pCId[i] = m_set.pCId[i + 1];
        m_set.pCId[m_cidxNew] = a;
        // The moved part stays the current one.
        pCsel = m_cidxNew;
        m_cidx = m_cidxNew;
    }
    m_set.ResetItemPos();
    InitOffScreen();
    m_canvas->update();
    m_set.pChanged = true;
}

void ContainerParts::ItemUnSelect()
{
    for (qint64 i = 1; i <= m_set.pCIcnt; ++i)
        if (live(i))
            entryAt(i)->selected = false;
    m_canvas->update();
}

// Points m_cidx at the first selected live part, because hovering elsewhere may have set it to 0.
// With nothing selected, m_cidx keeps its value.
void ContainerParts::ResetIdxItem()
{
    for (qint64 i = 1; i <= m_set.pCIcnt; ++i)
        if (live(i) && partBool(entryAt(i)->selected)) {
            m_cidx = i;
            return;
        }
}

void ContainerParts::ItemDelete()
{
    if (!gConfirmDlg(window(), QStringLiteral("削除"), QStringLiteral("本当に削除しますか？"),
                     QStringLiteral("この操作は取り消しできません。")))
        return;
    PartEntry *e = entryAt(m_cidx);
    if (!e)
        return;
    // The entry is only marked, not removed, so the positions and numbers of the others do not
    // shift. The indices below are cleared because they would still point at it.
    e->kind = QStringLiteral("del");
    pCidxFlg = false;
    pCsel = 0;
    m_cidx = 0;
    m_ckind = 0;
    m_objMove = false;
    m_set.ResetItemPos();
    InitOffScreen();
    m_canvas->update();
    m_set.pChanged = true;
}

void ContainerParts::DeleteKey()
{
    if (!pCidxFlg || !live(pCsel))
        return;
    ResetIdxItem();
    ItemDelete();
}

// Relies on the contextual press just before, which set m_cidx. The captions double as commands:
// ContextualMenuAction compares the same strings, so change both together.
QStringList ContainerParts::contextMenuCaptions() const
{
    if (m_cidx > 0)
        return {QStringLiteral("削除..."), QStringLiteral("編集...")};
    QStringList captions{QStringLiteral("設定..."), QStringLiteral("-"), QStringLiteral("開く..."),
                         QStringLiteral("別名で保存...")};
    if (m_set.pDoc) {
        const QString folder = QFileInfo(*m_set.pDoc).absolutePath();
        if (QDir(folder) != QDir(QFileInfo(ClipSet::defaultClipSetPath()).absolutePath()))
            captions << QStringLiteral("デフォルトに保存...");
    }
    return captions;
}

void ContainerParts::ContextualMenuAction(const QString &caption)
{
    if (pCsel <= 0) {
        if (caption == u"設定...")
            GenPartsDlg(m_set, window());
        else if (caption == u"開く...")
            m_set.OpenFile();
        else if (caption == u"別名で保存...")
            m_set.SaveFile(true);
        else if (caption == u"デフォルトに保存...")
            m_set.SaveAsDefault();
    }
    if (m_cidx > 0) {
        if (caption == u"削除...") {
            ResetIdxItem();
            ItemDelete();
        } else if (caption == u"編集...") {
            // True only after a confirm, so a cancelled sheet does not mark the set as changed.
            if (PartEntry *e = entryAt(pCsel); e && GenItemDlg(m_set, *e, window())) {
                m_set.pChanged = true;
                entriesChanged();
            }
        }
    }
    m_canvas->update();
}

QString ContainerParts::tipAt(qint64 x, qint64 y, QRect *cell) const
{
    const qint64 i = ItemInclude(x, y + m_scrY);
    if (i == 0)
        return {};
    const PartEntry &e = *entryAt(i);
    // Sy is a palette coordinate; taking off the scroll offset gives the canvas rectangle that the
    // tooltip is bound to. It is left untouched when no cell is hit.
    if (cell)
        *cell = QRect(int(partInt(e.Sx)), int(partInt(e.Sy) - m_scrY), int(m_set.pSw), int(m_set.pSh));
    const QString kind = partKind(e);
    if (kind == u"text2") {
        // The styled-text string's plain text; parts copied from a board keep only styled text.
        QString text = e.item.type() == PlistValue::Type::Bytes ? gStyleSet(e.item.toBytes()).text()
                                                                : gStyleSet(partText(e.item).toUtf8()).text();
        if (text.isEmpty() && e.itemA)
            text = attributedPlainText(*e.itemA).value_or(QString());
        return text;
    }
    return partText(e.item);
}

// The drag carries text made from the entry number, not the part's content. QDrag takes over the
// mime data, and Qt disposes of the QDrag itself after the drag, so nothing is deleted here.
void ContainerParts::startDrag(qint64 x, qint64 y)
{
    const std::optional<PartDrag> drag = DragItemGen(m_set, pCsel, m_scrY, x, y);
    if (!drag)
        return;
    auto *data = new QMimeData;
    data->setText(partDragText(drag->entryNumber));
    data->setData(QStringLiteral("application/x-pinloft-fennik"), partDragText(drag->entryNumber).toUtf8());
    auto *qdrag = new QDrag(m_canvas);
    qdrag->setMimeData(data);
    if (const PartEntry *e = entryAt(pCsel); e && e->thumb && !e->thumb->isNull())
        qdrag->setPixmap(QPixmap::fromImage(*e->thumb));
    qdrag->setDragCursor(QPixmap(), Qt::CopyAction);
    // A part is copied onto the board; the palette keeps it.
    qdrag->exec(Qt::CopyAction, Qt::CopyAction);
}

} // namespace pinloft
