#include "common/drawntext.h"

#include <QMutex>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <map>

namespace pinloft {

namespace {

struct Watched {
    QMutex mutex;
    std::map<const QPaintDevice *, DrawnText *> devices;
    std::atomic<int> count{0};
};

Watched &watched()
{
    static Watched w;
    return w;
}

// The code points of text as QString::toUcs4() gives them (an unpaired surrogate as U+FFFD),
// each handed to take, without a list of them.
template <typename Take>
void forEachCodePoint(QStringView text, Take take)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar unit = text[i];
        if (!unit.isSurrogate()) {
            take(char32_t(unit.unicode()));
        } else if (unit.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            take(QChar::surrogateToUcs4(unit, text[i + 1]));
            ++i;
        } else {
            take(char32_t(QChar::ReplacementCharacter));
        }
    }
}

} // namespace

void DrawnText::learn(char32_t c, char32_t from)
{
    // The first drawing of a code point tells its text: the rest repeat a known one, which
    // the mark of a BMP code point tells without a look-up in the map.
    if (c < kBmp) {
        if (m_seenBmp[c])
            return;
        m_seenBmp[c] = true;
    } else if (m_source.contains(c)) {
        return;
    }
    m_source.insert(c, QString::fromUcs4(&from, 1));
    m_order.append(c);
}

void DrawnText::add(const QString &shown, const QString &source)
{
    if (m_pages.isEmpty())
        m_pages.append(QList<Code>());
    QList<Code> &page = m_pages.last();
    // Most text stands for itself: it is read once, not turned into lists of code points,
    // and written straight into the page, grown once for it.
    if (shown == source) {
        const qsizetype at = page.size();
        if (page.capacity() < at + shown.size())
            page.reserve(std::max(2 * page.capacity(), at + shown.size()));
        page.resize(at + shown.size());
        Code *const begin = page.data();
        Code *out = begin + at;
        forEachCodePoint(shown, [&](char32_t c) {
            *out++ = {c, c};
            if (c >= kBmp || !m_seenBmp[c])
                learn(c, c);
        });
        page.resize(out - begin);
        return;
    }
    const QList<uint> s = shown.toUcs4();
    const QList<uint> t = source.toUcs4();
    const bool paired = s.size() == t.size();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char32_t c = char32_t(s[i]);
        const char32_t from = paired ? char32_t(t[i]) : c;
        page.append({c, from});
        learn(c, from);
    }
}

DrawnTextScope::DrawnTextScope(const QPaintDevice *device, DrawnText &drawn) : m_device(device)
{
    Watched &w = watched();
    QMutexLocker lock(&w.mutex);
    w.devices[device] = &drawn;
    w.count.fetch_add(1, std::memory_order_release);
}

DrawnTextScope::~DrawnTextScope()
{
    Watched &w = watched();
    QMutexLocker lock(&w.mutex);
    w.devices.erase(m_device);
    w.count.fetch_sub(1, std::memory_order_release);
}

namespace {

// The text kept for the painter's device, or null; with the lock held.
DrawnText *keptFor(Watched &w, const QPainter *painter)
{
    const auto it = w.devices.find(painter->device());
    return it == w.devices.end() ? nullptr : it->second;
}

} // namespace

void noteDrawnText(const QPainter *painter, const QString &shown, const QString &source)
{
    Watched &w = watched();
    if (w.count.load(std::memory_order_acquire) == 0 || !painter)
        return;
    QMutexLocker lock(&w.mutex);
    if (DrawnText *kept = keptFor(w, painter))
        kept->add(shown, source);
}

void noteDrawnLayout(const QPainter *painter, const QTextLayout &layout)
{
    Watched &w = watched();
    if (w.count.load(std::memory_order_acquire) == 0 || !painter)
        return;
    const QString &text = layout.text();
    const int lines = layout.lineCount();
    if (lines == 0)
        return;
    const QTextLine last = layout.lineAt(lines - 1);
    // Lines are made in the order of the text, each from where the one before ended.
    const int end = last.textStart() + last.textLength();
    const QString drawn = end >= text.size() ? text : text.left(end);
    QMutexLocker lock(&w.mutex);
    if (DrawnText *kept = keptFor(w, painter))
        kept->add(drawn, drawn);
}

bool noteUprightText(const QPainter *painter, const QString &shown, const QString &source, QPointF shiftEm)
{
    Watched &w = watched();
    if (w.count.load(std::memory_order_acquire) == 0 || !painter || shown.isEmpty())
        return false;
    QMutexLocker lock(&w.mutex);
    DrawnText *kept = keptFor(w, painter);
    if (!kept)
        return false;
    kept->add(shown, source);
    kept->setHasUprightColumns();
    if (!shiftEm.isNull())
        kept->setUprightShift(shown.toUcs4().front(), shiftEm);
    return true;
}

} // namespace pinloft
