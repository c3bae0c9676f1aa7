#pragma once
// ClrCanvas: a colour setting shown as a framed colour field. A click opens the colour
// chooser with the swatch's prompt, starting at its colour; a chosen colour replaces it.
#include <QWidget>

namespace pinloft {

class ClrCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit ClrCanvas(QWidget *parent = nullptr);

    // The colour as red * 65536 + green * 256 + blue.
    qint64 Clr() const { return m_clr; }
    void setClr(qint64 colour);
    // The prompt of the colour chooser.
    QString Caption;

    static qint64 ClrCtoI(const QColor &colour);
    static QColor ClrItoC(qint64 colour);

Q_SIGNALS:
    // After the colour chooser closed, whether or not a colour was chosen.
    void Change();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    qint64 m_clr = 0;
};

} // namespace pinloft
