#pragma once
// The byte layout of the preference files "pref3" and "pref2", apart from any file or
// message: every value is a scrambled counted string except the three path settings, which
// are a 32-bit length and the scrambled path bytes.
//
// A counted string holds at most 127 plain bytes. A longer string setting is written cut at
// a character boundary in its own field, so every reader finds the fields it expects, and
// whole in a block after the last field, which this reader puts back over the cut value.
#include "common/appsettings.h"

#include <QByteArray>

#include <optional>

namespace pinloft {

inline constexpr char kPref3Tag[] = "pref:21";

// The whole "pref3" of the settings. Paths (gPrefS 17 to 19) are stored as their POSIX
// path bytes.
QByteArray WritePref3(const AppSettings &settings);

// Reads "pref3" over the settings. Only a file read whole from its first field to its last
// changes them; a damaged file leaves them as they were and gives false. A damaged block of
// long values is ignored. The path settings come back as the stored bytes, unresolved.
bool ReadPref3(const QByteArray &file, AppSettings &settings);

// Reads "pref2" over gPref and gPrefS, as ReadPref3 does; the version number of its header
// on success.
std::optional<qint64> ReadPref2(const QByteArray &file, AppSettings &settings);

// The integer at the start of a number text (0 when there is none, the fraction dropped).
qint64 numberOfText(const QByteArray &text);

// The longest prefix of UTF-8 text of at most maxBytes that does not split a character.
QByteArray cutUtf8(const QByteArray &text, qsizetype maxBytes);

} // namespace pinloft
