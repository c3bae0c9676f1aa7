/*
 * Keeps the row colours in clrArray as plain numbers and renders each row's icon from them.
 * InitPopup must come first: it adds the rows, copies the palette and draws the chips. A user's
 * choice then arrives in rowActivated, which may run the chooser and rewrite the custom element
 * before it emits Change.
 */
#include "common/widgets/popupcolorchip.h"

#include "common/userinteraction.h"

#include <QPainter>
#include <QPixmap>

namespace pinloft {

namespace {

constexpr int kCustomRow = 7;

QColor chipColour(qint64 colour, int alpha)
{
    // Bits above the low 24 are dropped; 0xFF8000 gives red 255, green 128, blue 0.
    const qint64 n = colour & 0xFFFFFF;
    return QColor(int(n >> 16), int((n >> 8) & 0xFF), int(n & 0xFF), alpha);
}

} // namespace

PopupColorChip::PopupColorChip(QWidget *parent) : QComboBox(parent)
{
    setIconSize(QSize(24, 17));
    // activated comes only from the user, so the setCurrentIndex in InitPopup emits no Change.
    connect(this, &QComboBox::activated, this, &PopupColorChip::rowActivated);
}

void PopupColorChip::InitPopup(QWidget *window, const std::array<qint64, 7> &palette)
{
    // Rows are appended, so this is meant to run once on an empty popup.
    parentWin = window;
    static const char *const kRows[] = {"レッド", "オレンジ", "イエロー", "グリーン", "ブルー", "パープル", "グレイ", "その他..."};
    for (const char *row : kRows)
        addItem(QString::fromUtf8(row));
    std::copy(palette.begin(), palette.end(), clrArray.begin());
    SetColorChip();
    setCurrentIndex(0);
}

void PopupColorChip::SetColorChip()
{
    for (int row = 0; row < count() && row < int(clrArray.size()); ++row)
        setItemIcon(row, MakeColorChip(clrArray[size_t(row)]));
}

QIcon PopupColorChip::MakeColorChip(qint64 colour)
{
    QPixmap chip(24, 17);
    chip.fill(Qt::transparent);
    QPainter painter(&chip);
    // 23 x 12 with its top 2.5 points below the image's top, as the rows line up.
    const QRectF box(0.5, 2.5, 23, 12);
    painter.fillRect(box, chipColour(colour, 153));
    painter.setPen(QPen(QColor(154, 154, 154, 153), 1));
    painter.drawRect(box);
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(chip);
}

void PopupColorChip::SetSelectedColor()
{
    ColourRequest request;
    request.parent = parentWin ? parentWin.data() : window();
    request.initial = Qt::black;
    ColourAnswer answer;
    {
        AppMenuDisabler modal;
        answer = gUi().chooseColour(request);
    }
    if (!answer.confirmed || !answer.colour.isValid())
        return;
    const QColor c = answer.colour;
    // Inverse of chipColour: 255, 128, 0 gives 16744448, which is 0xFF8000.
    clrArray[kCustomRow] = qint64(c.red()) * 65536 + c.green() * 256 + c.blue();
    if (count() > kCustomRow)
        setItemIcon(kCustomRow, MakeColorChip(clrArray[kCustomRow]));
}

void PopupColorChip::rowActivated(int row)
{
    // Change follows even when the chooser was cancelled; the custom colour is then the old one.
    if (effective && row == kCustomRow)
        SetSelectedColor();
    Q_EMIT Change();
}

} // namespace pinloft
