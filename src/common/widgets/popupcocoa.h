#pragma once
// PopupCocoa: a popup menu with three looks of its own, numbered as the native pop-up button
// numbers them: the bezel (1 push button with round ends, 12 round-rect), the arrow (0 none,
// 1 centre, 2 bottom) and the title's alignment (0 left, 1 right, 2 centre, 3 justified,
// 4 natural).
#include <QComboBox>

namespace pinloft {

class PopupCocoa : public QComboBox
{
    Q_OBJECT
public:
    explicit PopupCocoa(QWidget *parent = nullptr);

    qint64 PopupStyle = 1;
    qint64 ArrowPosition = 2;
    qint64 TextAlignment = 2;

    // Sets one of the three by its key ("bezelStyle", "cell.arrowPosition", "alignment", or the
    // setter's own name "setAlignment:"); false for a key it does not know or a value that is
    // not a whole number or a truth value.
    bool SetupCocoaPopup(const QString &keyPath, const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pinloft
