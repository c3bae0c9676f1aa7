#pragma once
// Where the preference folder is. Its files are read and written by the start-up and quit
// sequences (app/preffile.h); the model only needs to know the folder, for the undo journals,
// the last clip set and the bundle images.
#include <QString>

namespace pinloft {

inline constexpr char kPrefFolderName[] = "Pinloft初期設定";

// The preference folder inside the user's configuration folder (it may not exist).
QString gPrefFolderPath();
bool gPrefFolderExists();

} // namespace pinloft
