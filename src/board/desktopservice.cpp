/*
 * Screens link targets and passes URLs to the desktop. linkTargetRefusal judges a file path and
 * answers a message to show, while openableAddress turns typed text into a URL or nothing. Neither
 * opens anything, and openUrl makes no check of its own, so callers must screen a target before
 * handing it to gDesktop(). The service behind gDesktop() is a single shared object that
 * setDesktopService replaces.
 */
#include "board/desktopservice.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace pinloft {

namespace {

class QtDesktopService : public DesktopService
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

// The local static is built on first use, so it does not depend on the order of static
// initialization. Returning the pointer by reference lets the setter replace what it holds.
std::unique_ptr<DesktopService> &installed()
{
    static std::unique_ptr<DesktopService> service = std::make_unique<QtDesktopService>();
    return service;
}

// Types the desktop runs rather than shows, with their relatives by inheritance.
constexpr const char *kRunnableTypes[] = {
    "application/x-executable",     "application/x-sharedlib",    "application/x-pie-executable",
    "application/x-shellscript",    "application/x-desktop",      "application/x-ms-dos-executable",
    "application/x-msdownload",     "application/x-perl",         "text/x-python",
    "text/x-python3",               "application/x-ruby",         "application/javascript",
    "text/javascript",              "application/x-java-archive", "application/x-executable-script",
    "application/vnd.microsoft.portable-executable", "application/x-csh", "application/x-tcl",
    "application/x-appimage",       "application/vnd.flatpak.ref", "application/x-bat",
};

// A file that cannot be opened, or that holds fewer than two bytes, counts as having no
// interpreter line.
bool startsWithInterpreterLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(2) == "#!";
}

} // namespace

// The reference lasts until the next setDesktopService, which destroys the previous service, so it
// should not be kept.
DesktopService &gDesktop()
{
    return *installed();
}

void setDesktopService(std::unique_ptr<DesktopService> service)
{
    installed() = service ? std::move(service) : std::make_unique<QtDesktopService>();
}

QString linkTargetRefusal(const QString &path)
{
    const QFileInfo info(path);
    // Folders are answered first: they usually carry the execute permission and would otherwise be
    // refused by the isExecutable test below.
    if (info.isDir())
        return {};
    static const QString kRefusal = QStringLiteral("プログラムやスクリプトは開けません。");
    // Judged by name in any letter case, whatever type the MIME database gives the file.
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return kRefusal;
    // inherits also holds for the type itself, so one entry in the table covers a type and those
    // derived from it.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const char *runnable : kRunnableTypes)
        if (type.inherits(QString::fromLatin1(runnable)))
            return kRefusal;
    // A file the system may execute, or a script that names its interpreter, runs when opened.
    if (info.isExecutable() || (info.isFile() && startsWithInterpreterLine(path)))
        return kRefusal;
    return {};
}

std::optional<QUrl> openableAddress(const QString &address)
{
    // Strict parsing makes malformed input invalid instead of repairing it; blanks around the
    // address are dropped beforehand.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    // A bare "mailto:" has an empty path and falls through to the refusal, as does every other
    // scheme.
    if (scheme == QLatin1String("mailto") && !url.path().isEmpty())
        return url;
    return std::nullopt;
}

} // namespace pinloft
