/*
 * Maps a Cocoa-style setter key to one of three numeric looks and paints the closed popup from
 * them. SetupCocoaPopup resolves the key, checks the value's type, stores the number and asks for
 * a repaint; paintEvent then reads all three numbers afresh. The painting is entirely its own, so
 * the style's combo box frame and arrow do not appear.
 */
#include "common/widgets/popupcocoa.h"

#include <QPainter>
#include <QPainterPath>

namespace pinloft {

PopupCocoa::PopupCocoa(QWidget *parent) : QComboBox(parent) {}

bool PopupCocoa::SetupCocoaPopup(const QString &keyPath, const QVariant &value)
{
    // "cell.arrowPosition" splits into "cell" and "arrowPosition"; a key without a dot gives a
    // list of one, so last() below always has an element.
    const QStringList keys = keyPath.split(QLatin1Char('.'));
    // The only intermediate object is the button's cell.
    for (qsizetype i = 0; i + 1 < keys.size(); ++i)
        if (keys.at(i) != QLatin1String("cell"))
            return false;
    QString last = keys.last();
    // Brings both spellings to the setter form: "bezelStyle" becomes "setBezelStyle:", while
    // "setAlignment:" stays as it is.
    if (!(last.startsWith(QLatin1String("set"), Qt::CaseInsensitive) && last.endsWith(QLatin1Char(':'))))
        last = QStringLiteral("set") + last.left(1).toUpper() + last.mid(1) + QLatin1Char(':');
    // The arrow is reached only through the cell, the other two only directly: "arrowPosition"
    // alone is refused.
    const bool viaCell = keys.size() > 1;
    qint64 *target = nullptr;
    if (last == QLatin1String("setBezelStyle:") && !viaCell)
        target = &PopupStyle;
    else if (last == QLatin1String("setArrowPosition:") && viaCell)
        target = &ArrowPosition;
    else if (last == QLatin1String("setAlignment:") && !viaCell)
        target = &TextAlignment;
    if (!target)
        return false;
    // Checked before the store, so a refused value, such as the string "2", leaves the old number
    // in place.
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        *target = value.toBool() ? 1 : 0;
    else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong)
        *target = value.toLongLong();
    else
        return false;
    update();
    return true;
}

void PopupCocoa::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on pixels and keeps it inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = PopupStyle == 12 ? 4.0 : frame.height() / 2.0;
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);
    p.fillPath(path, isEnabled() ? palette().button() : palette().window());
    p.setPen(palette().color(QPalette::Mid));
    p.drawPath(path);

    // Without an arrow its 16 pixels go to the title.
    const int arrowRoom = ArrowPosition == 0 ? 0 : 16;
    QRect textRect = rect().adjusted(8, 0, -8 - arrowRoom, 0);
    Qt::Alignment alignment = Qt::AlignVCenter;
    switch (TextAlignment) {
    case 1: alignment |= Qt::AlignRight; break;
    case 2: alignment |= Qt::AlignHCenter; break;
    case 3: alignment |= Qt::AlignJustify; break;
    default: alignment |= Qt::AlignLeft; break;
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textRect, int(alignment), currentText());
    if (ArrowPosition == 0)
        return;
    // A small down-pointing arrow: at the bottom of the right end, or in its middle.
    const qreal cx = width() - 12.0;
    const qreal cy = ArrowPosition == 2 ? height() / 2.0 + 1.5 : height() / 2.0;
    QPainterPath arrow;
    arrow.moveTo(cx - 3.5, cy - 2.0);
    arrow.lineTo(cx + 3.5, cy - 2.0);
    arrow.lineTo(cx, cy + 2.5);
    arrow.closeSubpath();
    p.fillPath(arrow, palette().color(QPalette::ButtonText));
}

} // namespace pinloft
