#pragma once
// ColorDlg ("カラーの設定"): seventeen colour chips from the text-colour table, the last one
// standing for "transparent" where the opener allows it, and the system colour picker.
#include <QColor>
#include <QDialog>

class QPushButton;

namespace pinloft {

class ColorDlg;

// The chips of the colour chooser, at the top left corner of its window, so that their
// places are window places.
class ColorChips : public QWidget
{
    Q_OBJECT
public:
    explicit ColorChips(ColorDlg *dialog);
    // Chip k's place.
    static QRect chipRect(int k);
    // The chip a press at (x, y) hits (its first column and row excluded); -1 for none.
    static int chipAt(int x, int y, bool transparentOffered);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ColorDlg *m_dialog;
};

class ColorDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ColorDlg(QWidget *parent = nullptr);

    bool pReturn = false;
    QColor pColor;
    QString pCaption;
    qint64 pIndex = 0;
    bool pTnspt = false;
    bool pTrnEnb = false;

    static QRect chipRect(int k) { return ColorChips::chipRect(k); }
    static int chipAt(int x, int y, bool transparentOffered) { return ColorChips::chipAt(x, y, transparentOffered); }

    QPushButton *PushButton1; // "キャンセル"
    QPushButton *PushButton2; // "設定"
    QPushButton *PushButton3; // "カラーピッカー表示..."

    void PickColor(int x, int y);

protected:
    // No button answers Escape.
    void reject() override {}
};

} // namespace pinloft
