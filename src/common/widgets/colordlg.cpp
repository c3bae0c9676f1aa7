/*
 * Offers sixteen colour chips and, when pTrnEnb is set, a seventeenth for transparency, with a
 * button that opens Qt's colour dialog instead. ColorChips draws the chips and passes each press
 * to ColorDlg::PickColor, which finds the chip and keeps it in pIndex; painting reads pIndex back
 * from the dialog. PushButton2 turns pIndex into pColor and pTnspt, while the picker sets pColor
 * directly. pReturn tells whether those results are to be used.
 */
#include "common/widgets/colordlg.h"

#include "common/appsettings.h"
#include "common/conversions.h"
#include "common/widgets/formbuilder.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace pinloft {

ColorDlg::ColorDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ColorDlg"));
    setWindowTitle(QStringLiteral("カラーの設定"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    // The chips sit at the window's own coordinates: the chip area starts at its corner.
    column->setContentsMargins(0, 0, 0, 14);
    auto *chips = new ColorChips(this);
    chips->setObjectName(QStringLiteral("ColorChips"));
    column->addWidget(chips, 0, Qt::AlignLeft);
    PushButton3 = new QPushButton(QStringLiteral("カラーピッカー表示..."), this);
    PushButton3->setObjectName(QStringLiteral("PushButton3"));
    PushButton3->setAutoDefault(false);
    PushButton1 = new QPushButton(QStringLiteral("キャンセル"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setAutoDefault(false);
    PushButton2 = new QPushButton(QStringLiteral("設定"), this);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    auto *picker = new QHBoxLayout;
    picker->setContentsMargins(20, 0, 20, 0);
    picker->addWidget(PushButton3);
    picker->addStretch(1);
    column->addLayout(picker);
    column->addSpacing(4);
    QHBoxLayout *buttons = buttonRow({}, {PushButton1, PushButton2});
    buttons->setContentsMargins(20, 0, 20, 0);
    column->addLayout(buttons);
    connect(PushButton1, &QPushButton::clicked, this, [this] {
        pReturn = false;
        hide();
        done(Rejected);
    });
    connect(PushButton2, &QPushButton::clicked, this, [this] {
        // Clamping keeps the lookup inside entries 0 to 16. Entry 16 still supplies a colour, so
        // it is pTnspt that tells transparency from a plain colour.
        pColor = gClrItoC(gAppSettings().gClrTxt[size_t(std::clamp<qint64>(pIndex, 0, 16))]);
        pTnspt = pIndex == 16;
        pReturn = true;
        done(Accepted);
    });
    connect(PushButton3, &QPushButton::clicked, this, [this] {
        // A cancelled picker returns an invalid colour, and this dialog then stays open with its
        // state unchanged. A valid one ends it at once, without going through pIndex.
        const QColor picked = QColorDialog::getColor(pColor, this, pCaption);
        if (!picked.isValid())
            return;
        pColor = picked;
        pTnspt = false;
        pReturn = true;
        done(Accepted);
    });
}

QRect ColorChips::chipRect(int k)
{
    // Chips are 20 pixels square at a pitch of 30, six to a row: chip 8 is in column 2 of row 1,
    // at x 80, y 50.
    return QRect(20 + 30 * (k % 6), 20 + 30 * (k / 6), 20, 20);
}

int ColorChips::chipAt(int x, int y, bool transparentOffered)
{
    const int last = transparentOffered ? 16 : 15;
    for (int k = 0; k <= last; ++k) {
        const QRect r = chipRect(k);
        // The comparisons are strict, so a chip's first pixel column and row do not count: chip 0
        // answers to 21 to 39 in both directions. A point in a gap gives -1, and PickColor then
        // keeps the earlier choice.
        if (r.left() < x && x < r.left() + r.width() && r.top() < y && y < r.top() + r.height())
            return k;
    }
    return -1;
}

void ColorDlg::PickColor(int x, int y)
{
    const int k = chipAt(x, y, pTrnEnb);
    if (k >= 0)
        pIndex = k;
    findChild<QWidget *>(QStringLiteral("ColorChips"))->update();
}

ColorChips::ColorChips(ColorDlg *dialog) : QWidget(dialog), m_dialog(dialog)
{
    // Six columns and three rows of chips with their margins.
    setFixedSize(chipRect(5).right() + 21, chipRect(16).bottom() + 11);
}

void ColorChips::paintEvent(QPaintEvent *)
{
    const qint64 pIndex = m_dialog->pIndex;
    const bool pTrnEnb = m_dialog->pTrnEnb;
    QPainter p(this);
    const auto &table = gAppSettings().gClrTxt;
    for (int k = 0; k <= 16; ++k) {
        const QRect r = chipRect(k);
        if (k == 16 && !pTrnEnb)
            continue;
        p.fillRect(r, gClrItoC(table[size_t(k)]));
        if (k == 16) {
            p.setPen(Qt::black);
            p.drawLine(r.topLeft(), r.bottomRight() + QPoint(1, 1));
            p.drawLine(QPoint(r.right() + 1, r.top()), QPoint(r.left(), r.bottom() + 1));
        }
    }
    // The mark frames the chosen chip with one pixel to spare.
    const QRect chosen = chipRect(int(std::clamp<qint64>(pIndex, 0, 16)));
    QPen mark(Qt::black);
    mark.setWidth(2);
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    // For chip 0 the 22-pixel square at 19, 19 shrinks to a 20-pixel one at 20, 20, and the
    // two-pixel pen straddles that outline.
    p.drawRect(QRect(chosen.left() - 1, chosen.top() - 1, 22, 22).adjusted(1, 1, -1, -1));
}

void ColorChips::mousePressEvent(QMouseEvent *event)
{
    m_dialog->PickColor(int(event->position().x()), int(event->position().y()));
}

} // namespace pinloft
