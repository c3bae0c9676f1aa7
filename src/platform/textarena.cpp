/*
 * Hands each text the next free stretch of the current block, and starts a fresh block when the
 * text and its null do not fit.
 */
#include "platform/textarena.h"

#include <algorithm>

namespace pinloft {

TextArena &TextArena::operator=(const TextArena &other)
{
    if (this != &other) {
        m_block = {};
        m_used = 0;
    }
    return *this;
}

char16_t *TextArena::room(qsizetype n)
{
    if (!m_block.d_ptr() || m_block.constAllocatedCapacity() - m_used < n + 1) {
        // A text too long for kBlock gets a block of just n + 1 characters.
        m_block = QArrayDataPointer<char16_t>(QTypedArrayData<char16_t>::allocate(std::max(kBlock, n + 1)));
        Q_CHECK_PTR(m_block.data());
        m_used = 0;
    }
    return m_block.data() + m_used;
}

} // namespace pinloft
