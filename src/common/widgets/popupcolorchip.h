#pragma once
// PopupColorChip: a popup of eight colour rows, each with a small chip of its colour: seven
// palette colours and "その他...", whose colour the user picks. Once the owner has filled it
// and set effective, choosing "その他..." opens the colour chooser.
#include <QComboBox>
#include <QPointer>

#include <array>

namespace pinloft {

class PopupColorChip : public QComboBox
{
    Q_OBJECT
public:
    explicit PopupColorChip(QWidget *parent = nullptr);

    QPointer<QWidget> parentWin;
    std::array<qint64, 8> clrArray{}; // row colours as 0xRRGGBB; element 7 is the custom one
    bool effective = false;

    // Appends the eight rows with the palette colours (element 7 of clrArray is kept), gives
    // every row its chip and selects row 0.
    void InitPopup(QWidget *window, const std::array<qint64, 7> &palette);
    // The chip of every row from clrArray.
    void SetColorChip();
    // A 24 x 17 chip: the colour with a grey outline, both at 60 % opacity.
    static QIcon MakeColorChip(qint64 colour);
    // The colour chooser for the last row, starting at black, without a prompt.
    void SetSelectedColor();

Q_SIGNALS:
    // After the user chose a row (and, for "その他...", the colour chooser closed).
    void Change();

private:
    void rowActivated(int row);
};

} // namespace pinloft
