#pragma once
// Handing a link's target to the desktop: a file to the application the desktop assigns to
// it, a web or mail address to the desktop's URL handler. Never through a command line, and
// never anything that would run a program: executables, scripts and desktop entries are
// refused, and only http, https and mailto addresses are handed on. The service that does the
// handing is replaceable, so tests record what would have been opened.
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace pinloft {

class DesktopService
{
public:
    virtual ~DesktopService() = default;
    // True when the desktop took the address.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The service in use: the desktop's own (QDesktopServices) unless another was installed.
DesktopService &gDesktop();
// Installs a service; none puts the desktop's own back.
void setDesktopService(std::unique_ptr<DesktopService> service);

// Why a file is not handed to the desktop: it is a program, a script or a desktop entry, any
// of which the desktop would run. Empty when it may be opened.
QString linkTargetRefusal(const QString &path);

// The address as a URL the desktop may open: http, https or mailto only, and well formed.
std::optional<QUrl> openableAddress(const QString &address);

} // namespace pinloft
