/*
 * Holds the single settings object, created on the first call.
 */
#include "app/appsettings.h"

namespace pinloft {

AppSettings &gAppSettings()
{
    static AppSettings settings;
    return settings;
}

} // namespace pinloft
