#include "board/objects/desktopservice.h"

#include "platform/regularfile.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <cstddef>
#include <limits>

namespace pinloft {

namespace {

class QtDesktopService : public DesktopService
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

std::unique_ptr<DesktopService> &installed()
{
    static std::unique_ptr<DesktopService> service = std::make_unique<QtDesktopService>();
    return service;
}

// Types the desktop runs, installs or follows rather than shows, with their relatives by
// inheritance: programs, scripts, installers and packages, shortcuts and launchers.
constexpr const char *kRunnableTypes[] = {
    "application/x-executable", "application/x-sharedlib", "application/x-pie-executable",
    "application/x-ms-dos-executable", "application/x-msdownload", "application/x-dosexec",
    "application/vnd.microsoft.portable-executable", "application/x-msdos-program", "application/x-ms-ne-executable",
    "application/x-shellscript", "application/x-desktop", "application/x-bat", "application/x-perl",
    "text/x-python", "text/x-python3", "application/x-ruby", "application/javascript", "text/javascript",
    "application/x-csh", "application/x-tcl", "text/tcl", "application/x-php", "text/vbscript",
    "application/x-powershell", "text/x-ms-regedit", "application/x-hta", "application/hta",
    "application/x-java-archive", "application/x-java-jnlp-file", "application/x-msi", "application/x-ms-installer",
    "application/vnd.debian.binary-package", "application/x-deb", "application/x-rpm",
    "application/x-redhat-package-manager", "application/vnd.flatpak", "application/vnd.flatpak.ref",
    "application/vnd.flatpak.repo", "application/vnd.snap", "application/vnd.appimage",
    "application/x-iso9660-appimage", "application/x-appimage", "application/vnd.android.package-archive",
    "application/x-xpinstall", "application/x-apple-diskimage", "application/x-xar",
    "application/x-ms-shortcut", "application/x-mswinurl", "application/x-ms-application",
    // Launchers that pass for plain text: remote sessions, file-manager links, service and VPN
    // settings, phone programs' descriptors.
    "application/x-ica", "application/x-rdp", "application/x-nautilus-link", "application/x-cisco-vpn-settings",
    "text/x-systemd-unit", "text/x-dbus-service", "text/vnd.sun.j2me.app-descriptor",
};

// Names the desktop's opener may know as runnable even where this system's type database does
// not (a compatibility layer registers its own types): the same families by extension.
constexpr const char *kRunnableExtensions[] = {
    "exe", "com", "scr", "pif", "cpl", "msc", "msi", "msp", "mst", "bat", "cmd", "lnk", "url",
    "hta", "wsf", "wsh", "ws", "vbs", "vbe", "js", "jse", "mjs", "ps1", "psm1", "psd1", "ps1xml",
    "reg", "inf", "application", "appref-ms", "gadget", "jar", "jnlp", "deb", "rpm", "apk",
    "appimage", "flatpak", "flatpakref", "flatpakrepo", "snap", "xpi", "crx", "dmg", "pkg", "mpkg",
    "run", "sh", "bash", "zsh", "fish", "csh", "tcsh", "ksh", "command", "tool", "py", "pyw", "pyc",
    "pl", "rb", "php", "lua", "tcl", "awk", "desktop", "service", "so", "elf", "ica", "rdp", "jad",
};

// Office files whose format carries macros, which their program may run on opening.
constexpr const char *kMacroExtensions[] = {
    "docm", "dotm", "xlsm", "xltm", "xlam", "xlsb", "pptm", "potm", "ppsm", "ppam", "sldm", "vsdm", "vssm", "vstm",
};

bool isRunnableType(const QMimeType &type)
{
    QStringList names = type.aliases();
    names << type.name() << type.allAncestors();
    for (const QString &name : names) {
        // Every kind of script and executable, also those the list does not name.
        if (name.contains(QLatin1String("script")) || name.contains(QLatin1String("executable")))
            return true;
        for (const char *runnable : kRunnableTypes)
            if (name == QLatin1String(runnable))
                return true;
    }
    return false;
}

// The type database names every macro-carrying Office type so ("...macroEnabled...").
bool isMacroType(const QMimeType &type)
{
    QStringList names = type.aliases();
    names << type.name() << type.allAncestors();
    for (const QString &name : names)
        if (name.contains(QLatin1String("macroenabled"), Qt::CaseInsensitive))
            return true;
    return false;
}

// Whether one name of the file is of a kind: by its extension, every type its name may have,
// or its content's type.
template <std::size_t N>
bool nameOrContentIs(const QFileInfo &info, const char *const (&extensions)[N], bool (*isKind)(const QMimeType &))
{
    const QString suffix = info.suffix().toLower();
    for (const char *extension : extensions)
        if (suffix == QLatin1String(extension))
            return true;
    const QMimeDatabase db;
    for (const QMimeType &type : db.mimeTypesForFileName(info.fileName()))
        if (isKind(type))
            return true;
    return isKind(db.mimeTypeForFile(info.filePath(), QMimeDatabase::MatchContent));
}

bool carriesMacros(const QFileInfo &info)
{
    return nameOrContentIs(info, kMacroExtensions, isMacroType);
}

bool startsWithInterpreterLine(const QString &path)
{
    // A FIFO or device under the link's name is never opened.
    QFile file;
    if (regularfile::open(file, path, std::numeric_limits<qint64>::max()) != regularfile::Status::Ok)
        return false;
    return file.read(2) == "#!";
}

// One name of the file (the link's or its target's): its extension, every type its name may
// have and the type its content shows.
bool isRunnable(const QFileInfo &info)
{
    return nameOrContentIs(info, kRunnableExtensions, isRunnableType)
           || isRunnableType(QMimeDatabase().mimeTypeForFile(info));
}

// Types the desktop shows rather than runs, by prefix: a type opens only when it or one of the
// types it inherits is one of them.
constexpr const char *kDocumentTypePrefixes[] = {
    "text/plain", "image/", "audio/", "video/", "application/pdf", "application/rtf", "application/msword",
    "application/vnd.ms-excel", "application/vnd.ms-powerpoint", "application/vnd.openxmlformats-officedocument.",
    "application/vnd.oasis.opendocument.", "application/x-pinloft-", "application/x-tabulo-",
};

// The program's own kinds, known by name where the type database has not learnt them.
constexpr const char *kOwnExtensions[] = {"pnl", "pnld", "pnlds", "fnkd", "fnkds", "tbu"};

bool isDocumentType(const QMimeType &type)
{
    QStringList names = type.aliases();
    names << type.name() << type.allAncestors();
    for (const QString &name : names)
        for (const char *prefix : kDocumentTypePrefixes)
            if (name.startsWith(QLatin1String(prefix)))
                return true;
    return false;
}

// One name of the file: its type by name must be a document's, and its content must show a
// document's type too or agree with the name's type (the content of a word processor's file
// shows only the archive it is).
bool isDocument(const QFileInfo &info)
{
    const QString suffix = info.suffix().toLower();
    for (const char *extension : kOwnExtensions)
        if (suffix == QLatin1String(extension))
            return true;
    const QMimeDatabase db;
    const QMimeType byName = db.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    if (!isDocumentType(byName))
        return false;
    const QMimeType byContent = db.mimeTypeForFile(info.filePath(), QMimeDatabase::MatchContent);
    return isDocumentType(byContent) || byName.inherits(byContent.name());
}

// A mail address without the fields that make a mail program attach files ("attach",
// "attachment", however spelt or encoded); the other fields stay as they were written.
QUrl withoutAttachments(QUrl url)
{
    QStringList kept;
    const QStringList fields = url.query(QUrl::FullyEncoded).split(u'&', Qt::SkipEmptyParts);
    for (const QString &field : fields) {
        const QString key = QUrl::fromPercentEncoding(field.section(u'=', 0, 0).toUtf8());
        if (!key.trimmed().toLower().startsWith(QLatin1String("attach")))
            kept << field;
    }
    url.setQuery(kept.isEmpty() ? QString() : kept.join(u'&'), QUrl::StrictMode);
    return url;
}

} // namespace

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
    if (info.isDir())
        return {};
    static const QString kRefusal = QStringLiteral("プログラムやスクリプトは開けません。");
    // A file the system may execute, or a script that names its interpreter, runs when opened.
    if (info.isExecutable() || (info.isFile() && startsWithInterpreterLine(path)))
        return kRefusal;
    // The opener may go by the link's name or by its target's.
    if (isRunnable(info) || (info.isSymLink() && isRunnable(QFileInfo(info.canonicalFilePath()))))
        return kRefusal;
    if (carriesMacros(info) || (info.isSymLink() && carriesMacros(QFileInfo(info.canonicalFilePath()))))
        return QStringLiteral("マクロを含む形式の書類は開けません。");
    if (!isDocument(info) || (info.isSymLink() && !isDocument(QFileInfo(info.canonicalFilePath()))))
        return QStringLiteral("書類でないファイルは開けません。");
    return {};
}

std::optional<QUrl> openableAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    if (scheme == QLatin1String("mailto") && !url.path().isEmpty())
        return withoutAttachments(url);
    return std::nullopt;
}

bool carriesCredentials(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.userInfo().isEmpty();
}

} // namespace pinloft
