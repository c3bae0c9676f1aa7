/*
 * Builds the document font with its metrics and keeps the last one, so that asking again for the
 * same name and size costs only a comparison.
 */
#include "document/draw/cardfont.h"

#include "document/draw/drawgeom.h"
#include "document/draw/fontface.h"

namespace pinloft {

QFont documentFont(const QString &name, qint64 size)
{
    QFont font;
    if (!name.isEmpty() && name != QLatin1String("System"))
        setFontName(font, name);
    font.setPixelSize(int(gBound(1, size, 4096)));
    return font;
}

// Members are initialised in the order the struct declares them: font must stay ahead of metrics,
// and metrics ahead of the values read from it.
CardFont::CardFont(const QString &name, qint64 size)
    : name(name), size(size), font(documentFont(name, size)), metrics(font), lineSpacing(metrics.lineSpacing()),
      averageCharWidth(metrics.averageCharWidth())
{
}

// The reference holds until reset or a call with another name or size replaces the font.
const CardFont &KeptCardFont::of(const QString &name, qint64 size)
{
    if (!m_font || m_font->name != name || m_font->size != size)
        m_font.emplace(name, size);
    return *m_font;
}

} // namespace pinloft
