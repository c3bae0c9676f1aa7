/*
 * Keeps the controls of the figure dialog and its result properties in step. The row and swatch
 * handlers write their property at once, while the coordinates and PopupMenu3 are read only when
 * FigurePref_PushButton2 runs. That function then tests size and visibility and sets pReturn only
 * when both tests pass.
 */
#include "common/dialogfields/figureprefdlgfields.h"

#include "common/cautiondlg.h"

#include <cstdlib>

namespace pinloft {

FigurePrefDlgFields FigurePrefDlgFields::initial()
{
    FigurePrefDlgFields d;
    DialogFields &f = d.f;
    f.texts[QStringLiteral("StaticText1")] = QStringLiteral("ラベル:");
    f.texts[QStringLiteral("StaticText4")] = QStringLiteral("ラベル:");
    f.texts[QStringLiteral("StaticText5")] = QStringLiteral("ラベル:");
    for (const char *field : {"EditField1", "EditField2", "EditField3", "EditField4"})
        f.texts[QString::fromLatin1(field)] = QString();
    // pKname is still empty here, so filled() is false and the rows start without "なし".
    f.popupRows[QStringLiteral("PopupMenu2")] = figurePenRows(false);
    f.popupRows[QStringLiteral("PopupMenu3")] = {};
    f.rows[QStringLiteral("PopupMenu1")] = 0;
    f.rows[QStringLiteral("PopupMenu2")] = 0;
    f.rows[QStringLiteral("PopupMenu3")] = -1;
    return d;
}

bool FigurePrefDlgFields::filled() const
{
    return pKname == QLatin1String("rect") || pKname == QLatin1String("oval");
}

const QStringList &figureKindRows()
{
    static const QStringList rows = {QStringLiteral("直線"), QStringLiteral("矢印（終点）"), QStringLiteral("矢印（両端）")};
    return rows;
}

QStringList figurePenRows(bool filled)
{
    QStringList rows = {QStringLiteral("1 point"), QStringLiteral("2 point"), QStringLiteral("3 point"),
                        QStringLiteral("4 point"), QStringLiteral("5 point")};
    if (filled)
        rows << QStringLiteral("-") << QStringLiteral("なし");
    return rows;
}

void FigurePref_PopupMenu1(FigurePrefDlgFields &d, qint64 row)
{
    d.f.rows[QStringLiteral("PopupMenu1")] = row;
    d.pKind = row + 1;
}

void FigurePref_PopupMenu2(FigurePrefDlgFields &d, qint64 row)
{
    d.f.rows[QStringLiteral("PopupMenu2")] = row;
    // Row 6 is "なし" and gives width 0, as does no selection; row 2, "3 point", gives 3.
    d.pPen = (row == 6 || row < 0) ? 0 : row + 1;
}

bool FigurePref_Canvas1(FigurePrefDlgFields &d, QObject *dialog)
{
    qint64 colour = d.pColorL;
    if (!gColorPaletteDlg(dialog, colour, QStringLiteral("線の色を指定して下さい。"), false))
        return false;
    d.pColorL = colour;
    return true;
}

bool FigurePref_Canvas2(FigurePrefDlgFields &d, QObject *dialog)
{
    if (!d.filled())
        return false;
    qint64 colour = d.pColorF;
    if (!gColorPaletteDlg(dialog, colour, QStringLiteral("塗りの色を指定して下さい。"), true))
        return false;
    d.pColorF = colour;
    return true;
}

QString FigurePref_PushButton2(FigurePrefDlgFields &d)
{
    d.pX1 = leadingNumber(d.f.text(QStringLiteral("EditField1")));
    d.pY1 = leadingNumber(d.f.text(QStringLiteral("EditField2")));
    d.pX2 = leadingNumber(d.f.text(QStringLiteral("EditField3")));
    d.pY2 = leadingNumber(d.f.text(QStringLiteral("EditField4")));
    d.pNo = d.f.row(QStringLiteral("PopupMenu3"));
    // Refused only when both extents are too small, so a level line passes: with limits of 10,
    // (0,0) to (50,0) is accepted. The properties above already hold the new values even when the
    // dialog is refused.
    if (std::llabs(d.pX2 - d.pX1) < d.pLimX && std::llabs(d.pY2 - d.pY1) < d.pLimY)
        return QStringLiteral("幅と高さが最小値以下です。再設定して下さい。");
    // A negative fill colour is transparent; without an outline as well, nothing of the figure
    // would show.
    if (d.pPen == 0 && d.pColorF < 0)
        return QStringLiteral("線の太さが「なし」で、塗りが透明は設定できません。再設定して下さい。");
    d.pReturn = true;
    return {};
}

} // namespace pinloft
