/*
 * Keeps each card's text layout and face picture between passes, with the keys they were made
 * from, and charges the pictures to a byte budget that several caches may share. Using a kept
 * entry stamps it with the current pass and moves its face to the recent end of the budget's list,
 * which is how roomForFace and endPass choose what goes. An entry with a non-null picture has one
 * place in that list and its bytes in the totals, so a face must leave through dropFace before its
 * entry is erased.
 */
#include "document/draw/drawtextcache.h"

#include <algorithm>

namespace pinloft {

// The first call fixes the thread the budget belongs to, which budgetHere asserts on later use.
FaceBudget &programFaceBudget()
{
    // Never destroyed: a document's cache may go after the program's statics.
    static FaceBudget *budget = new FaceBudget;
    return *budget;
}

CardTextCache::~CardTextCache()
{
    // A shared budget outlives this cache and lists faces by cache pointer, so they must come off
    // it here.
    clear();
}

void CardTextCache::clear()
{
    for (auto &[n, entry] : m_entries)
        dropFace(entry);
    m_entries.clear();
    m_passFaces.clear();
}

void CardTextCache::dropTexts()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.face.picture.isNull()) {
            it = m_entries.erase(it);
            continue;
        }
        // The key stays, so keptFace still finds the picture for this text, while made set to
        // false forces text() to lay it out again.
        it->second.text = CardText();
        it->second.made = false;
        ++it;
    }
}

void CardTextCache::drawn(Entry &entry)
{
    entry.pass = m_pass;
    entry.facePass = budgetHere().m_pass;
    if (!entry.face.picture.isNull())
        budgetHere().m_faces.splice(budgetHere().m_faces.end(), budgetHere().m_faces, entry.faceAt);
}

const CardText *CardTextCache::keptText(qint64 n, const CardTextKey &key)
{
    Entry &entry = m_entries[n];
    entry.pass = m_pass;
    entry.facePass = budgetHere().m_pass;
    if (!entry.made || !(entry.key == key))
        return nullptr;
    drawn(entry);
    return &entry.text;
}

bool CardTextCache::textKept(qint64 n, const CardTextKey &key) const
{
    const auto at = m_entries.find(n);
    return at != m_entries.end() && at->second.made && at->second.key == key;
}

const CardText &CardTextCache::keepText(qint64 n, CardTextKey key, CardText text)
{
    Entry &entry = m_entries[n];
    entry.pass = m_pass;
    entry.facePass = budgetHere().m_pass;
    ++m_laidOut;
    // A face made ahead for this very text stays.
    if (!(entry.key == key))
        dropFace(entry);
    entry.text = std::move(text);
    entry.key = std::move(key);
    entry.made = true;
    return entry.text;
}

const CardFace *CardTextCache::keptFace(qint64 n, const CardTextKey &textKey, const CardFaceKey &faceKey)
{
    // Faces without room in the budget are looked for first; they have no place in its list to
    // renew.
    if (const auto at = m_passFaces.find(n); at != m_passFaces.end()) {
        const PassFace &made = at->second;
        if (made.textKey == textKey && made.faceKey == faceKey)
            return &made.face;
    }
    const auto at = m_entries.find(n);
    if (at == m_entries.end())
        return nullptr;
    Entry &entry = at->second;
    if (entry.face.picture.isNull() || !(entry.faceKey == faceKey) || !(entry.key == textKey))
        return nullptr;
    drawn(entry);
    return &entry.face;
}

const CardFace *CardTextCache::takeFace(qint64 n, CardTextKey textKey, const CardFaceKey &faceKey, CardFace face)
{
    if (face.picture.isNull())
        return nullptr;
    Entry &entry = m_entries[n];
    entry.pass = m_pass;
    entry.facePass = budgetHere().m_pass;
    ++m_laidOut;
    if (!(entry.key == textKey)) {
        entry.text = CardText();
        entry.made = false;
        entry.key = textKey;
    }
    // The picture is shared, not copied, with the cache's entry.
    if (keepFace(n, faceKey, face))
        return &entry.face;
    PassFace &made = m_passFaces[n] = PassFace{std::move(textKey), faceKey, std::move(face)};
    return &made.face;
}

bool CardTextCache::keepFace(qint64 n, const CardFaceKey &key, CardFace face)
{
    const auto at = m_entries.find(n);
    if (at == m_entries.end() || face.picture.isNull())
        return false;
    Entry &entry = at->second;
    // The old face goes first, so its bytes count as free: with a limit of 100, 90 used and an old
    // face of 30, a new one of 40 just fits. When there is no room, the old face is gone all the
    // same.
    dropFace(entry);
    const qint64 bytes = face.picture.sizeInBytes();
    if (!roomForFace(bytes))
        return false;
    entry.face = std::move(face);
    entry.faceKey = key;
    entry.faceAt = budgetHere().m_faces.insert(budgetHere().m_faces.end(), {this, n});
    m_faceBytes += bytes;
    budgetHere().m_used += bytes;
    ++m_faceCount;
    return true;
}

bool CardTextCache::roomForFace(qint64 bytes)
{
    FaceBudget &budget = budgetHere();
    while (budget.m_used + bytes > budget.m_limit && !budget.m_faces.empty()) {
        const FaceBudget::Face oldest = budget.m_faces.front();
        Entry &entry = oldest.cache->m_entries.at(oldest.n);
        // At budget pass 100 a face last drawn in pass 36 may go, but one from pass 37 ends the
        // search. The face may belong to another cache, so that cache must drop it to keep its own
        // totals right.
        if (entry.facePass + kRecentPasses > budget.m_pass)
            break;
        oldest.cache->dropFace(entry);
    }
    return budget.m_used + bytes <= budget.m_limit;
}

void CardTextCache::dropFace(Entry &entry)
{
    // A null picture means faceAt points at nothing in the list and must not be used.
    if (entry.face.picture.isNull())
        return;
    const qint64 bytes = entry.face.picture.sizeInBytes();
    m_faceBytes -= bytes;
    budgetHere().m_used -= bytes;
    --m_faceCount;
    budgetHere().m_faces.erase(entry.faceAt);
    entry.face = CardFace();
}

void CardTextCache::endPass()
{
    ++m_pass;
    ++budgetHere().m_pass;
    m_passFaces.clear();
    if (m_entries.size() <= kLimit)
        return;
    // Keep the more recently drawn half.
    std::vector<quint64> passes;
    passes.reserve(m_entries.size());
    for (const auto &[n, entry] : m_entries)
        passes.push_back(entry.pass);
    // For passes 2, 3, 7, 7 and 9 the middle is 7, so the cards of 2 and 3 go. Ties with the
    // middle stay, so more than half may remain.
    const auto middle = passes.begin() + ptrdiff_t(passes.size() / 2);
    std::nth_element(passes.begin(), middle, passes.end());
    const quint64 oldest = *middle;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.pass < oldest) {
            dropFace(it->second);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace pinloft
