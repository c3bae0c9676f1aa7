#pragma once
// Laid-out card text kept between drawing passes. Shaping a card's text costs far more than
// drawing it, and a scrolled or redrawn board shows the same cards again; each card keeps its
// last layout together with everything the layout was made from, and a card whose text, font,
// writing mode or box differs (an edit, a resize, a changed document font) is laid out anew.
//
// A card on an opaque background may also keep its painted face as a picture: blending the
// glyphs costs most of a pass, and filling the box and copying the picture gives the same
// pixels. A picture holds only the part of the face that differs from the plain background,
// so that the budget holds more cards. The pictures share a byte budget; the least recently
// drawn make room for new ones, but never those drawn in the last few passes, so a view
// larger than the budget keeps a steady part of its pictures instead of remaking all of them
// every pass. Pictures made ahead of a pass (on other threads) without room in the budget
// serve that pass only. The documents of the screen share one budget (programFaceBudget), so
// that more open documents hold no more pictures: the least recently drawn of any makes room.
#include "common/verticallayout.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QTextLayout>

#include <list>
#include <memory>
#include <optional>
#include <thread>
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

// Where the grid lines of a view cross a see-through card's box: the picture of such a card
// holds the grid beneath it. All zero for an opaque card.
struct CardUnderlayKey {
    bool seeThrough = false;
    QRgb line = 0;
    qint64 stepX = 0, stepY = 0;
    qint64 phaseX = 0, phaseY = 0; // from the box's corner back to the line before it

    friend bool operator==(const CardUnderlayKey &, const CardUnderlayKey &) = default;
};

// What a card's face picture depends on beyond its text: the painted box, its background
// (the view's for a see-through card) and how the target blends.
struct CardFaceKey {
    QSize size;
    QRgb background = 0;
    QImage::Format format = QImage::Format_Invalid;
    int renderHints = 0;
    CardUnderlayKey under;

    friend bool operator==(const CardFaceKey &, const CardFaceKey &) = default;
};

// The kept part of a card's painted face: the smallest rectangle holding every pixel that
// differs from the card's background, at offset from the box's corner. Outside it the face
// is the background.
struct CardFace {
    QImage picture;
    QPoint offset;
};

// A card's laid-out text: plain lines, or a styled layout.
struct CardText {
    std::vector<std::unique_ptr<QTextLayout>> lines;
    std::unique_ptr<VerticalLayout> styled;
};

class CardTextCache;

// A byte budget of face pictures shared by the caches that take it, and the order in which
// their faces were last drawn. Those caches are used on the thread that made the budget; a
// cache with a budget of its own goes from thread to thread with it, one pass at a time.
class FaceBudget
{
public:
    static constexpr qint64 kBytes = qint64(128) << 20;
    explicit FaceBudget(qint64 bytes = kBytes) : m_limit(bytes) {}
    FaceBudget(const FaceBudget &) = delete;
    FaceBudget &operator=(const FaceBudget &) = delete;
    qint64 used() const { return m_used; }

private:
    friend class CardTextCache;
    struct Face {
        CardTextCache *cache;
        qint64 n;
    };
    std::list<Face> m_faces; // least recently drawn first
    qint64 m_limit;
    qint64 m_used = 0;
    quint64 m_pass = 1; // passes of all its caches
    std::thread::id m_thread = std::this_thread::get_id();
};

// The budget of the caches of the documents drawn on the screen, made on the window's thread.
FaceBudget &programFaceBudget();

class CardTextCache
{
public:
    CardTextCache() = default;
    CardTextCache(const CardTextCache &) = delete;
    CardTextCache &operator=(const CardTextCache &) = delete;
    ~CardTextCache();
    // Takes its faces' room from budget (which outlives it) instead of a budget of its own.
    // Call before it keeps a face.
    void shareBudget(FaceBudget &budget) { m_budget = &budget; }
    // Lets every text and face go.
    void clear();
    // Lets every laid-out text go, and every card without a face: for a cache that goes to
    // another thread between passes, since a layout draws with the fonts of the thread that
    // made it, which that thread goes on using.
    void dropTexts();

    // The text of card n as made from key: the kept layout when key is the one it was made
    // from, else the one make lays out (and that is kept; a kept face goes with the old text).
    template<class Make>
    const CardText &text(qint64 n, CardTextKey key, Make &&make)
    {
        if (const CardText *kept = keptText(n, key))
            return *kept;
        return keepText(n, std::move(key), make());
    }
    // Whether card n keeps its text laid out for key.
    bool textKept(qint64 n, const CardTextKey &key) const;
    // The face card n has for its text of textKey and faceKey, whether or not its text is
    // laid out; the card counts as drawn in this pass. Null when it has none.
    const CardFace *keptFace(qint64 n, const CardTextKey &textKey, const CardFaceKey &faceKey);
    // Takes a face made ahead of this pass for card n's text of textKey (whose layout is
    // not kept): kept when the budget has room, else for this pass only. Returns the face
    // as kept (valid through this pass); null for a null picture.
    const CardFace *takeFace(qint64 n, CardTextKey textKey, const CardFaceKey &faceKey, CardFace face);
    // Makes room for a face of bytes within the budget, giving up the least recently drawn
    // faces that may go; false when there is no room (the face is then painted, not kept).
    bool roomForFace(qint64 bytes);
    // Keeps face for card n (drawn in this pass, after text()) when the budget has or can
    // make room for its picture; false when it is not kept.
    bool keepFace(qint64 n, const CardFaceKey &key, CardFace face);
    // Ends a drawing pass: when more cards are kept than the limit, those least recently
    // drawn are dropped.
    void endPass();
    size_t size() const { return m_entries.size(); }
    qint64 faceBytes() const { return m_faceBytes; }
    size_t faceCount() const { return m_faceCount; }
    // How many texts were laid out for the cache, here or ahead of a pass.
    quint64 laidOut() const { return m_laidOut; }

    static constexpr size_t kLimit = 16384;
    // Faces drawn within this many passes are not given up for new ones.
    static constexpr quint64 kRecentPasses = 64;

    // A smaller budget (tests, and the faces a cache of its own keeps).
    void setFaceBudget(qint64 bytes) { m_budget->m_limit = bytes; }

private:
    struct Entry {
        CardTextKey key;
        CardText text;
        quint64 pass = 0;
        quint64 facePass = 0; // the budget's pass it was last drawn in
        bool made = false;
        CardFaceKey faceKey;
        CardFace face;
        std::list<FaceBudget::Face>::iterator faceAt; // in the budget while the face's picture is not null
    };
    // Entry counted as drawn in this pass, its face as most recently drawn.
    void drawn(Entry &entry);
    // The text card n keeps for key, the card counted as drawn in this pass; null when it
    // has none for key.
    const CardText *keptText(qint64 n, const CardTextKey &key);
    const CardText &keepText(qint64 n, CardTextKey key, CardText text);
    void dropFace(Entry &entry);

    // A face made ahead of the pass that found no room in the budget.
    struct PassFace {
        CardTextKey textKey;
        CardFaceKey faceKey;
        CardFace face;
    };

    // The budget, which its every cache uses on the thread that made it.
    FaceBudget &budgetHere() const
    {
        Q_ASSERT_X(m_budget == &m_ownBudget || m_budget->m_thread == std::this_thread::get_id(), "CardTextCache",
                   "face budget used off its thread");
        return *m_budget;
    }

    std::unordered_map<qint64, Entry> m_entries;
    std::unordered_map<qint64, PassFace> m_passFaces;
    FaceBudget m_ownBudget;
    FaceBudget *m_budget = &m_ownBudget;
    qint64 m_faceBytes = 0;
    size_t m_faceCount = 0;
    quint64 m_pass = 1;
    quint64 m_laidOut = 0;
};

} // namespace pinloft
