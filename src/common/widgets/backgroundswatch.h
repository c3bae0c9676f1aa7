#pragma once
// The background swatch of the item dialogs: white with a black cross for no background, else
// the colour, in a black outline. A release after a press on it (wherever the release lands)
// runs clicked; the swatch reads the colour it shows from the dialog's property.
#include <QWidget>

#include <functional>

namespace pinloft {

class BackgroundSwatch : public QWidget
{
public:
    BackgroundSwatch(const qint64 &colour, QWidget *parent);
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const qint64 &m_colour;
};

} // namespace pinloft
