#pragma once
// The scrambler of the preference files and the headers of older documents: keeps short
// strings and byte blocks unreadable, nothing more. The alphabet, table, keys and offsets in
// enigma.cpp are format constants shared by every writer and reader, not secrets; they
// protect nothing and must never change, or files written earlier stop reading back.
#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace pinloft::Enigma {

// The key of the text pair (preference files, older headers) and of the data pair
// (scrambled attributed-text data).
extern const QByteArray kStringKey;
extern const QByteArray kDataKey;

// The longest text Encode accepts: beyond it a pair no longer fits two alphabet characters.
inline constexpr qsizetype kMaxEncodeLength = 3839;

// The key number (0 to 100 for keys of printable ASCII); 1 for an empty key; 0 when a
// character outside printable ASCII carries the running value out of the table.
qint64 Initialize(const QByteArray &key);

// Two alphabet characters for every byte of text. Nothing for a text longer than
// kMaxEncodeLength or a key whose number would leave the alphabet.
std::optional<QByteArray> Encode(const QByteArray &text, const QByteArray &key);
// The bytes that Encode scrambled. Nothing for input Encode cannot produce (an odd length,
// a character outside the alphabet, a pair that is no byte): damaged files are expected.
std::optional<QByteArray> Decode(const QByteArray &scrambled, const QByteArray &key);

// Shifts every byte by the cyclic key. Nothing for an empty key.
std::optional<QByteArray> nEncode(const QByteArray &data, const QByteArray &key);
std::optional<QByteArray> nDecode(const QByteArray &data, const QByteArray &key);

} // namespace pinloft::Enigma
