#include "common/widgets/colordlg.h"

#include "common/appsettings.h"
#include "common/conversions.h"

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
    setFixedSize(220, 190);
    PushButton3 = new QPushButton(QStringLiteral("カラーピッカー表示..."), this);
    PushButton3->setObjectName(QStringLiteral("PushButton3"));
    PushButton3->setGeometry(30, 115, 150, 24);
    PushButton1 = new QPushButton(QStringLiteral("キャンセル"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(32, 150, 82, 24);
    PushButton2 = new QPushButton(QStringLiteral("設定"), this);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(126, 150, 70, 24);
    PushButton2->setDefault(true);
    PushButton2->setAutoDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] {
        pReturn = false;
        hide();
        done(Rejected);
    });
    connect(PushButton2, &QPushButton::clicked, this, [this] {
        pColor = gClrItoC(gAppSettings().gClrTxt[size_t(std::clamp<qint64>(pIndex, 0, 16))]);
        pTnspt = pIndex == 16;
        pReturn = true;
        done(Accepted);
    });
    connect(PushButton3, &QPushButton::clicked, this, [this] {
        const QColor picked = QColorDialog::getColor(pColor, this, pCaption);
        if (!picked.isValid())
            return;
        pColor = picked;
        pTnspt = false;
        pReturn = true;
        done(Accepted);
    });
}

QRect ColorDlg::chipRect(int k)
{
    return QRect(20 + 30 * (k % 6), 20 + 30 * (k / 6), 20, 20);
}

int ColorDlg::chipAt(int x, int y, bool transparentOffered)
{
    const int last = transparentOffered ? 16 : 15;
    for (int k = 0; k <= last; ++k) {
        const QRect r = chipRect(k);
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
    update();
}

void ColorDlg::paintEvent(QPaintEvent *)
{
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
    p.drawRect(QRect(chosen.left() - 1, chosen.top() - 1, 22, 22).adjusted(1, 1, -1, -1));
}

void ColorDlg::mousePressEvent(QMouseEvent *event)
{
    PickColor(int(event->position().x()), int(event->position().y()));
}

} // namespace pinloft
