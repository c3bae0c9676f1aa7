/*
 * Makes, moves and frees a raw block held in the form of a Qt array's storage: header, data
 * pointer and size change hands together, and a null header means there is no block.
 */
#include "platform/warmblock.h"

#include "platform/largepages.h"

#include <new>
#include <utility>

namespace pinloft {

WarmBlock::WarmBlock(std::size_t bytes)
{
    // Rounds up to whole units of the strictest alignment: with units of 32 bytes, 100 bytes take
    // (100 + 31) / 32 = 4 of them.
    auto [header, data] = QTypedArrayData<std::max_align_t>::allocate(
        qsizetype((bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)));
    if (!header)
        throw std::bad_alloc();
    m_header = header;
    m_data = reinterpret_cast<char *>(data);
    m_size = bytes;
}

WarmBlock::~WarmBlock()
{
    reset();
}

WarmBlock::WarmBlock(WarmBlock &&other) noexcept
    : m_header(std::exchange(other.m_header, nullptr)), m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0))
{
}

WarmBlock &WarmBlock::operator=(WarmBlock &&other) noexcept
{
    if (this != &other) {
        reset();
        m_header = std::exchange(other.m_header, nullptr);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void WarmBlock::releaseBeyond(std::size_t bytes)
{
    if (bytes < m_size)
        releasePagesTogether({{m_data + bytes, m_size - bytes}});
}

void WarmBlock::reset()
{
    if (!m_header)
        return;
    // Goes before deallocate, while the pages still belong to the block.
    releaseBeyond(0);
    QTypedArrayData<std::max_align_t>::deallocate(m_header);
    m_header = nullptr;
    m_data = nullptr;
    m_size = 0;
}

} // namespace pinloft
