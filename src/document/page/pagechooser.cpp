/*
 * Holds one process-wide chooser function and routes each request through it.
 */
#include "document/page/pagechooser.h"

#include "common/userinteraction.h"

namespace pinloft {

namespace {
FileChooser &installed()
{
    static FileChooser chooser;
    return chooser;
}
} // namespace

void setFileChooser(FileChooser chooser)
{
    installed() = std::move(chooser);
}

std::optional<QString> gChooseFile(const FileChooserRequest &request)
{
    if (!installed())
        return std::nullopt;
    // Stays alive until the chooser has returned, as locals are destroyed after the result is
    // made.
    AppMenuDisabler modal;
    return installed()(request);
}

} // namespace pinloft
