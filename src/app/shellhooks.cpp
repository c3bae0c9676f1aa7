#include "app/shellhooks.h"

namespace pinloft {

ShellHooks &gShellHooks()
{
    static ShellHooks hooks;
    return hooks;
}

} // namespace pinloft
