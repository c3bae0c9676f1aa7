#include "common/chromeshade.h"

#include <QGuiApplication>
#include <QPainter>

namespace pinloft {

QColor chromeShade(const QColor &designed, const QPalette &palette)
{
    // The active colours: the designed greys already tell a disabled title from an enabled one.
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // How far the designed colour lies from white towards black, 0..255.
    const int depth = 255 - qGray(designed.rgb());
    const auto mix = [depth](int from, int to) { return from + (to - from) * depth / 255; };
    return QColor(mix(base.red(), text.red()), mix(base.green(), text.green()), mix(base.blue(), text.blue()));
}

QColor chromeShade(const QColor &designed)
{
    return chromeShade(designed, QGuiApplication::palette());
}

QImage tintedGlyph(const QImage &glyph, const QColor &colour)
{
    QImage tinted = glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tinted);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(tinted.rect(), colour);
    return tinted;
}

} // namespace pinloft
