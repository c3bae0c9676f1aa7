#pragma once
// Laid-out card text kept between drawing passes. Shaping a card's text costs far more than
// drawing it, and a scrolled or redrawn board shows the same cards again; each card keeps its
// last layout together with everything the layout was made from, and a card whose text, font,
// writing mode or box differs (an edit, a resize, a changed document font) is laid out anew.
#include "common/verticallayout.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pinloft {

// Everything a card's laid-out text depends on.
struct CardTextKey {
    bool styledFace = false;             // a text card's styled face, else the plain face
    QString text;                        // the plain text, or the card's "item"
    std::optional<QByteArray> itemA;     // the styled text (styled faces)
    bool styled = true;                  // the document draws styles
    QString fontName;
    qint64 fontSize = 0;
    qint64 uflg = 0;
    QSize box;                           // the area the text is laid out in

    friend bool operator==(const CardTextKey &, const CardTextKey &) = default;
};

// A card's laid-out text: plain lines, or a styled layout.
struct CardText {
    std::vector<std::unique_ptr<QTextLayout>> lines;
    std::unique_ptr<VerticalLayout> styled;
};

class CardTextCache
{
public:
    // The text of card n as made from key: the kept layout when key is the one it was made
    // from, else the one make lays out (and that is kept).
    const CardText &text(qint64 n, CardTextKey key, const std::function<CardText()> &make);
    // Ends a drawing pass: when more cards are kept than the limit, those least recently
    // drawn are dropped.
    void endPass();
    size_t size() const { return m_entries.size(); }

    static constexpr size_t kLimit = 16384;

private:
    struct Entry {
        CardTextKey key;
        CardText text;
        quint64 pass = 0;
        bool made = false;
    };
    std::unordered_map<qint64, Entry> m_entries;
    quint64 m_pass = 1;
};

} // namespace pinloft
