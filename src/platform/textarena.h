#pragma once
// Texts made many at a time (the headings of a large document's cards) written one after
// another into shared blocks: each text is a QString that shares its block, so thousands of
// texts take one allocation instead of one each, and the memory the kernel must clear is what
// they hold rather than a heap chunk apiece. A block is freed with the last text in it. Like
// any shared QString, a text is copied before it is changed while others share its block; one
// left alone in its block changes in place, over the texts that are gone.
#include <QString>

namespace pinloft {

class TextArena
{
public:
    TextArena() = default;
    // A copy fills blocks of its own: two arenas never write into one block.
    TextArena(const TextArena &) {}
    TextArena &operator=(const TextArena &other);

    // A text of n characters, which fill(to) writes at to.
    template<class Fill>
    QString make(qsizetype n, Fill fill)
    {
        char16_t *const to = room(n);
        fill(to);
        to[n] = u'\0'; // a QString's characters end in a null
        m_used += n + 1;
        m_block.d_ptr()->ref();
        return QString(QString::DataPointer(m_block.d_ptr(), to, n));
    }

    // Texts longer than this take an allocation of their own.
    static constexpr qsizetype kLongest = 1024;

private:
    // Room for n characters and their null, in a fresh block when the current one is full.
    char16_t *room(qsizetype n);

    static constexpr qsizetype kBlock = 16384; // characters
    QArrayDataPointer<char16_t> m_block;       // the block being filled, held while it is
    qsizetype m_used = 0;
};

} // namespace pinloft
