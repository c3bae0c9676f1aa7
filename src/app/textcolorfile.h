#pragma once
// The text colours of the colour chooser, kept in "txtclr" of the preference folder.
#include <QByteArray>

#include <array>

namespace pinloft {

// Entries 0 to 15 of gClrTxt are stored; entry 16, the transparent chip, never is.
inline constexpr int kStoredTextColours = 16;

// The file: the counted string "txtclr", the count 16 and sixteen colour integers.
QByteArray WriteTxtClr(const std::array<qint64, 17> &colours);
// Overlays the colours the file holds (at most 16; a count above that reads 16). Only a file
// read whole changes them; false for a damaged one. A colour beyond 0xFFFFFF keeps its entry.
bool ReadTxtClr(const QByteArray &file, std::array<qint64, 17> &colours);

// At start-up: gClrTxt from "txtclr", when it is there.
void LoadClr();
// At quitting: "txtclr" from gClrTxt, when the preference folder is there.
bool SaveClr();

} // namespace pinloft
