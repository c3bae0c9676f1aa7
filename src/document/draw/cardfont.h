#pragma once
// The document font that cards are laid out in, with its metrics. Making a font and asking its
// metrics looks its engine up under a lock that every thread shares, which costs more than
// laying out the first line of a small card: a thread that lays out many cards makes one for
// all of them. A font stays on the thread that made it (it keeps that thread's engines).
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <optional>

namespace pinloft {

// The document font: the named family ("System" or none the default) at a pixel size.
QFont documentFont(const QString &name, qint64 size);

struct CardFont {
    CardFont(const QString &name, qint64 size);
    QString name;
    qint64 size;
    QFont font;
    QFontMetricsF metrics;
    qreal lineSpacing;
    qreal averageCharWidth;
};

// The document font of the cards one thread lays out, kept while the document's font stays.
class KeptCardFont
{
public:
    const CardFont &of(const QString &name, qint64 size);
    void reset() { m_font.reset(); }

private:
    std::optional<CardFont> m_font;
};

} // namespace pinloft
