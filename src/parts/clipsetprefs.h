#pragma once
// Names of the clip-set palette's own settings (ClipSet::pPref and pPrefS), indexed as the
// stored clip sets index them.

namespace pinloft::partspref {
inline constexpr int Bound = 0; // element 0 holds the upper bound of the array
inline constexpr int CaptionSize = 11;
inline constexpr int Background = 12;
inline constexpr int FitMinWidth = 35;
inline constexpr int FitMinHeight = 36;
} // namespace pinloft::partspref

namespace pinloft::partsprefS {
inline constexpr int Bound = 0;
inline constexpr int CaptionFont = 1;
} // namespace pinloft::partsprefS
