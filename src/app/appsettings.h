#pragma once
// The application settings arrays and colour tables. Arrays keep the indexing of the stored
// files: element 0 holds the array's own upper bound.
#include <QString>

#include <array>

namespace pinloft {

struct AppSettings {
    std::array<qint64, 101> gPref{};
    std::array<qint64, 101> gPref2{};
    std::array<QString, 21> gPrefS{};
    std::array<qint64, 21> gDef{};
    std::array<qint64, 31> gClr{};
    std::array<qint64, 17> gClrTxt{};
    std::array<qint64, 21> gClrBG{};
    std::array<qint64, 21> gClrChip{};
};

// The one application-wide settings object.
AppSettings &gAppSettings();

} // namespace pinloft
