/*
 * Makes the font that cards are laid out in and bundles it with its metrics.
 */
#include "document/cardfont.h"

#include "document/drawgeom.h"
#include "document/fontface.h"

namespace pinloft {

QFont documentFont(const QString &name, qint64 size)
{
    QFont font;
    if (!name.isEmpty() && name != QLatin1String("System"))
        setFontName(font, name);
    // The bound keeps the size above zero, which setPixelSize requires, and within an int.
    font.setPixelSize(int(gBound(1, size, 4096)));
    return font;
}

CardFont::CardFont(const QString &name, qint64 size)
    : name(name), size(size), font(documentFont(name, size)), metrics(font), lineSpacing(metrics.lineSpacing())
{
}

} // namespace pinloft
