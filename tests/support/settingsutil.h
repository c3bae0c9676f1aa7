#pragma once
// The application settings filled with the built-in defaults, as the start-up sequence does.
#include "common/appsettings.h"

namespace pinloft::test {

inline void fillDefaults()
{
    InitColor();
    InitColorTxt();
    InitColorBG();
    InitColorChip();
    InitDefaults();
    InitPref();
    InitPref2();
}

} // namespace pinloft::test
