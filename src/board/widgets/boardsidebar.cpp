/*
 * Builds the side bar's controls at fixed places and passes their clicks on as signals. The
 * setters change what is shown without sending those signals back, since the connections used
 * answer to the user's actions alone; the pane can therefore set the bar from the board's state
 * without a loop. The controls that only serve the board views are gathered in one list and shown
 * or hidden together. The space below them is an empty container that the pane fills with the
 * group panel.
 */
#include "board/widgets/boardsidebar.h"

#include "common/bundleimages.h"
#include "common/chromeshade.h"
#include "common/widgets/popupcocoa.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

namespace pinloft {

namespace {

// The side bar starts at x 482 of the pane's designed form; places are taken from there.
constexpr int kFormLeft = 482;

// x is given in the designed form's coordinates and becomes the bar's own: 532 is placed at 532 -
// 482 = 50. The text is centred in a box w wide and 20 high.
QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, int size)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    // A size in pixels keeps the text in step with the box, which is laid out in pixels too.
    f.setPixelSize(size);
    l->setFont(f);
    l->setGeometry(x - kFormLeft, y, w, 20);
    return l;
}

// Makes one picture button, placed like the labels from the form's x. It is not checkable by
// itself; the two mode buttons are made so by the constructor.
QToolButton *segment(QWidget *parent, const QString &icon, const QString &name, const QString &caption, int x, int y,
                     int w)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    // The button shows only its picture; its caption is the label below it.
    b->setAccessibleName(caption);
    // The glyphs are drawn in one dark grey: that shade of the desktop's colours keeps them
    // readable on dark buttons too.
    b->setIcon(QIcon(QPixmap::fromImage(tintedGlyph(gBundleImage(icon), chromeShade(QColor(0x3c, 0x3c, 0x3c), b->palette())))));
    b->setIconSize(QSize(18, 18));
    b->setGeometry(x - kFormLeft, y, w, 24);
    // A click leaves the keys with the board; F6 and Tab reach the button.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// A sunken rule across the bar, from 487 - 482 = 5 to 197 of its 203 pixels.
QFrame *line(QWidget *parent, int y)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(487 - kFormLeft, y, 192, 4);
    return f;
}

} // namespace

BoardSideBar::BoardSideBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BoardSideBar"));
    label(this, QStringLiteral("モード"), 532, 2, 100, 12);
    m_sheet = segment(this, QStringLiteral("grid"), QStringLiteral("SegmentedControl1"), QStringLiteral("シート"), 525, 22, 55);
    m_list = segment(this, QStringLiteral("list"), QStringLiteral("SegmentedControl1List"), QStringLiteral("リスト"), 580, 22, 55);
    m_sheet->setCheckable(true);
    m_list->setCheckable(true);
    m_sheet->setChecked(true);
    // The group keeps exactly one mode checked. Its ids, 0 for the sheet and 1 for the lists, are
    // the segment numbers that segmentClicked sends and setSegment takes.
    m_modes = new QButtonGroup(this);
    m_modes->addButton(m_sheet, 0);
    m_modes->addButton(m_list, 1);
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT segmentClicked(id); });
    label(this, QStringLiteral("シート"), 530, 42, 50, 10);
    label(this, QStringLiteral("リスト"), 587, 42, 50, 10);
    line(this, 60);

    label(this, QStringLiteral("操作"), 532, 62, 100, 12);
    m_redraw = segment(this, QStringLiteral("reload"), QStringLiteral("SegmentedControl3"), QStringLiteral("更新"), 525, 82, 50);
    m_settings = segment(this, QStringLiteral("wrench"), QStringLiteral("SegmentedControl2"), QStringLiteral("設定"), 585, 82, 50);
    connect(m_redraw, &QToolButton::clicked, this, &BoardSideBar::redrawClicked);
    connect(m_settings, &QToolButton::clicked, this, &BoardSideBar::settingsClicked);
    QLabel *redrawCaption = label(this, QStringLiteral("更新"), 530, 102, 48, 10);
    label(this, QStringLiteral("設定"), 587, 102, 52, 10);
    line(this, 120);

    QLabel *viewHeading = label(this, QStringLiteral("表示"), 532, 122, 100, 12);
    auto *popup = new PopupCocoa(this);
    popup->SetupCocoaPopup(QStringLiteral("bezelStyle"), qint64(12));
    popup->SetupCocoaPopup(QStringLiteral("cell.arrowPosition"), qint64(2));
    popup->SetupCocoaPopup(QStringLiteral("alignment"), qint64(2));
    m_viewPopup = popup;
    m_viewPopup->setObjectName(QStringLiteral("PopupMenu1"));
    m_viewPopup->setAccessibleName(QStringLiteral("表示"));
    m_viewPopup->addItems({QStringLiteral("実寸表示"), QStringLiteral("全体表示")});
    m_viewPopup->setGeometry(532 - kFormLeft, 143, 100, 22);
    m_viewPopup->setFocusPolicy(Qt::TabFocus);
    // activated comes only from a choice by the user, also when the same row is chosen again;
    // setCurrentIndex in setViewRow does not cause it.
    connect(m_viewPopup, &QComboBox::activated, this, [this](int row) { Q_EMIT viewRowChosen(row); });
    QFrame *viewLine = line(this, 176);

    QLabel *pointerHeading = label(this, QStringLiteral("マウス座標"), 532, 178, 100, 12);
    m_coordinates = label(this, QStringLiteral("[-,-]"), 532, 198, 100, 12);
    m_coordinates->setObjectName(QStringLiteral("Label1"));
    m_coordinates->setAccessibleDescription(QStringLiteral("マウス座標"));

    m_groups = new QWidget(this);
    m_groups->setObjectName(QStringLiteral("ContainerGroup1"));
    // Headings, captions and the dividing line belong to the list as well, or they would stay
    // behind without their controls. The mode switch and the settings button are left out and so
    // remain in the list view.
    m_boardOnly = {m_redraw, redrawCaption, m_viewPopup, viewHeading, viewLine, pointerHeading, m_coordinates,
                   m_groups};
}

// The group container takes what is left below the fixed controls, from 228 down: a bar 590 high
// leaves it 362, and one shorter than 228 leaves it nothing.
void BoardSideBar::resizeEvent(QResizeEvent *)
{
    m_groups->setGeometry(0, 228, width(), qMax(0, height() - 228));
}

void BoardSideBar::setSegment(qint64 segment)
{
    // A number without a button leaves the switch as it is.
    if (QAbstractButton *b = m_modes->button(int(segment)))
        b->setChecked(true);
}

void BoardSideBar::setViewRow(qint64 row, bool enabled)
{
    // The row is set even when the popup is disabled, so it still shows the current view; -1
    // leaves it blank.
    m_viewPopup->setCurrentIndex(int(row));
    m_viewPopup->setEnabled(enabled);
}

void BoardSideBar::setBoardControlsVisible(bool visible)
{
    for (QWidget *w : m_boardOnly)
        w->setVisible(visible);
}

void BoardSideBar::setCoordinates(const QString &text)
{
    m_coordinates->setText(text);
}

void BoardSideBar::setSettingsAvailable(bool available)
{
    m_settings->setEnabled(available);
}

} // namespace pinloft
