#pragma once
// Handing a link's target to the desktop: a file to the application the desktop assigns to
// it, a web or mail address to the desktop's URL handler. Never through a command line, and
// only documents: a file's type by name and by content must be a document's (text, pictures,
// sound, video, PDF, office and OpenDocument files, the program's own kinds), and programs,
// scripts, installers, shortcuts and launchers are refused besides, judged by name and by
// content, as are Office files whose format carries macros; only http, https and mailto
// addresses are handed on, a mail address without fields that would attach files, a web
// address carrying a user name or password only once the user agreed. The service that does
// the handing is replaceable, so tests record what would have been opened.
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

// Why a file is not handed to the desktop: by its extension, the types its name may have, the
// type its content shows (each with the types it inherits) or its exec bit, it is something
// the desktop would run, install or follow; or its type is no document's. Empty when it may be
// opened.
QString linkTargetRefusal(const QString &path);

// The address as a URL the desktop may open: http, https or mailto only, and well formed; a
// mail address loses its "attach" fields.
std::optional<QUrl> openableAddress(const QString &address);
// A web address that carries a user name or password ("http://user:pw@host"): the name may
// pass for another site's, and the password goes out with the request.
bool carriesCredentials(const QUrl &url);

} // namespace pinloft
