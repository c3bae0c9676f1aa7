#pragma once
// A block of memory that a table has written and no longer needs, handed on to an array made
// next instead of going back to the system. The kernel clears every fresh page a process
// touches, about a millisecond of processor time per megabyte here, and a large load's last
// tables are let go just as its records are made: made in the tables' pages, the records need
// no fresh ones, and the memory in use never grows beyond what the tables held.
#include <QArrayDataPointer>

#include <cstddef>

namespace pinloft {

class WarmBlock
{
public:
    WarmBlock() = default;
    // Room for bytes, aligned for any type; uninitialised. Throws std::bad_alloc without it.
    explicit WarmBlock(std::size_t bytes);
    // The pages go back to the system, a large block's on several threads
    // (platform/largepages.h).
    ~WarmBlock();
    WarmBlock(WarmBlock &&other) noexcept;
    WarmBlock &operator=(WarmBlock &&other) noexcept;

    char *data() const { return m_data; }
    std::size_t size() const { return m_size; }
    explicit operator bool() const { return m_header != nullptr; }

    // The block made the storage of an array with room for capacity elements, none made yet,
    // which then owns it (a Qt container takes it: QList(DataPointer)); the block is empty
    // after. Room beyond what the array needs goes back; room it needs beyond the block is
    // fresh. Without a block, or when the block cannot be resized, a fresh array.
    template<class T>
    QArrayDataPointer<T> toArray(qsizetype capacity)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        using Data = QTypedArrayData<T>;
        if (!m_header)
            return QArrayDataPointer<T>(Data::allocate(capacity));
        releaseBeyond(std::size_t(capacity) * sizeof(T));
        const auto [header, elements] = Data::reallocateUnaligned(static_cast<Data *>(m_header),
                                                                  reinterpret_cast<T *>(m_data), capacity,
                                                                  QArrayData::KeepSize);
        if (!header) {
            reset(); // the block is as it was, and no array can be had in it
            return QArrayDataPointer<T>(Data::allocate(capacity));
        }
        m_header = nullptr;
        m_data = nullptr;
        m_size = 0;
        return QArrayDataPointer<T>(header, elements, 0);
    }

private:
    // Gives back the pages beyond the first bytes, on several threads, before the block is cut
    // to them.
    void releaseBeyond(std::size_t bytes);
    void reset();

    QArrayData *m_header = nullptr; // as Qt's arrays keep their storage: the header, then data
    char *m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace pinloft
