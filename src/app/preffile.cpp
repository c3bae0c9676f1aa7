#include "app/preffile.h"

#include "common/appsettings.h"
#include "common/globals.h"
#include "app/preffileformat.h"
#include "app/startupfont.h"
#include "common/trace.h"
#include "common/userinteraction.h"
#include "platform/durablefile.h"
#include "platform/extattr.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pinloft {

namespace {

// Larger files are not preference files; reading them whole is not worth it.
constexpr qint64 kMaxPrefFileSize = 4 * 1024 * 1024;

// The framework's plain message box: one OK button, no beep.
void plainMessage(const QString &message)
{
    CautionBox box;
    box.buttons = 1;
    box.actionCaption = QStringLiteral("OK");
    box.message = message;
    gUi().caution(box);
}

// Settings 17 to 19 name files and folders that may have gone since the last run.
void resolvePathSettings(AppSettings &s)
{
    for (int i = prefS::PathFirst; i <= prefS::PathLast; ++i) {
        QString &stored = s.gPrefS[size_t(i)];
        if (stored.isEmpty())
            continue;
        const QString resolved = resolveStoredPath(stored);
        if (resolved.isEmpty())
            plainMessage(QStringLiteral("必要なファイルの所在が不明なので、処理を続行できません。"));
        stored = resolved;
    }
}

} // namespace

QString resolveStoredPath(const QString &stored)
{
    if (!QDir::isAbsolutePath(stored) || !QFileInfo::exists(stored))
        return QString();
    return stored;
}

std::optional<QByteArray> readPrefFolderFile(const QString &name)
{
    const regularfile::Result file = regularfile::read(gPrefFolderPath() + QLatin1Char('/') + name, kMaxPrefFileSize);
    if (file.status == regularfile::Status::Missing)
        return std::nullopt;
    if (!file.ok()) {
        // A FIFO, a device or a huge file is not read: its settings keep their defaults.
        TRACE(QStringLiteral("cannot read preference file ") + name + QStringLiteral(": ") + regularfile::describe(file));
        return QByteArray();
    }
    return file.bytes;
}

bool writePrefFolderFile(const QString &name, const QByteArray &bytes, bool prefFileType)
{
    const QString path = gPrefFolderPath() + QLatin1Char('/') + name;
    // Never written through a link or into a FIFO or device: such an entry is moved aside.
    if (const std::optional<QString> aside = durable::moveAsideUnlessPlain(path)) {
        plainMessage(QStringLiteral("初期設定フォルダの「%1」は通常のファイルではないので、「%2」に名前を変えて、新しいファイルを書きました。")
                         .arg(name, QFileInfo(*aside).fileName()));
    }
    // Finder info: type "pref", creator "qWv1"; best effort, as file systems without
    // extended attributes refuse it.
    QByteArray info(32, '\0');
    info.replace(0, 8, "prefqWv1");
    const Result written = prefFileType ? durable::writeFile(path, bytes, extattr::kFinderInfo, info)
                                        : durable::writeFile(path, bytes);
    if (!written) {
        TRACE(QStringLiteral("cannot write preference file ") + name + QStringLiteral(": ") + written.message());
        return false;
    }
    return true;
}

void LoadPref()
{
    const QString folder = gPrefFolderPath();
    // A first start writes its preference file at once, so that a program killed before it
    // quits (a logout) does not leave the next start without one.
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            TRACE(QStringLiteral("cannot create the preference folder"));
        else
            SavePrefContent();
        return;
    }
    const auto file = readPrefFolderFile(QStringLiteral("pref3"));
    if (!file) {
        if (!LoadPrefOld()) {
            plainMessage(QStringLiteral("初期設定ファイルがありません。デフォルトの設定で起動します。"));
            SavePrefContent();
        }
        return;
    }
    AppSettings &s = gAppSettings();
    AppSettings loaded = s;
    if (!ReadPref3(*file, loaded)) {
        TRACE(QStringLiteral("pref3 is damaged; the defaults stay"));
        return;
    }
    RepairLoadedSettings(loaded, s);
    resolvePathSettings(loaded);
    RestoreChipColours(loaded);
    s = loaded;
}

bool LoadPrefOld()
{
    const auto file = readPrefFolderFile(QStringLiteral("pref2"));
    if (!file)
        return false;
    AppSettings &s = gAppSettings();
    const AppSettings defaults = s;
    AppSettings loaded = s;
    const auto version = ReadPref2(*file, loaded);
    if (!version) {
        TRACE(QStringLiteral("pref2 is damaged; the defaults stay"));
        return true; // the file was there: no message about a missing one
    }
    resolvePathSettings(loaded);
    s = loaded;
    LoadPrefRenew(*version);
    RepairLoadedSettings(s, defaults);
    return true;
}

void LoadPrefRenew(qint64 version)
{
    AppSettings &s = gAppSettings();
    auto &p = s.gPref;
    for (const int i : {pref::GridPitchX, pref::GridPitchY}) {
        if (p[size_t(i)] == 0)
            p[size_t(i)] = 20;
    }
    for (const int i : {pref::GridMultiplierX, pref::GridMultiplierY}) {
        if (p[size_t(i)] == 0)
            p[size_t(i)] = 1;
    }
    if (version < 2)
        p[pref::BinderItemBackground] = s.gClr[27];
    if (version < 3) {
        s.gPrefS[prefS::BinderHidePrefix] = QStringLiteral("_");
        s.gPrefS[prefS::BinderFont] = QStringLiteral("system");
        p[pref::BinderFontSize] = 12;
        p[pref::BinderBackground] = s.gClr[28];
    }
    if (version < 4)
        p[pref::Bound] = kPrefBound;
    for (const int i : {prefS::DefaultFont, prefS::BinderFont}) {
        if (s.gPrefS[size_t(i)] == QLatin1String("system"))
            s.gPrefS[size_t(i)] = GetSystemFont();
    }
}

void SavePref(const MainWindowFrame &window)
{
    auto &q = gAppSettings().gPref2;
    std::optional<QRect> frame = window.frame ? window.frame() : std::nullopt;
    if (frame && gBigSur && window.setTop) {
        window.setTop(frame->top() + 21);
        frame = window.frame();
    }
    if (frame) {
        q[pref2::WindowLeft] = frame->left();
        q[pref2::WindowTop] = frame->top();
        q[pref2::WindowWidth] = frame->width();
        q[pref2::WindowHeight] = frame->height();
    }
    SavePrefContent();
}

bool SavePrefContent()
{
    if (!gPrefFolderExists())
        return false;
    return writePrefFolderFile(QStringLiteral("pref3"), WritePref3(gAppSettings()), true);
}

} // namespace pinloft
