#pragma once
// Names of the clip-set palette's own settings (ClipSet::pPref and pPrefS), indexed as the
// stored clip sets index them.

namespace pinloft::clippref {
inline constexpr int Bound = 0; // element 0 holds the upper bound of the array
inline constexpr int CaptionSize = 11;
inline constexpr int Background = 12;
} // namespace pinloft::clippref

namespace pinloft::clipprefS {
inline constexpr int Bound = 0;
inline constexpr int CaptionFont = 1;
} // namespace pinloft::clipprefS
