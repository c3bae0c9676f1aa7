/*
 * Collects the installed fonts through fontconfig into two index-matched lists and answers
 * look-ups between them. Start-up takes the lists from a cache file or, failing that, has a worker
 * build them. Either way they are assembled in a local value and swapped in under one mutex, so
 * readers get the old lists or the new, never half of each. Saving writes back whatever a finished
 * build or a loaded cache has published.
 */
#include "document/draw/fontlist.h"

#include "document/archive/cocoaserialize.h"
#include "platform/filedates.h"
#include "platform/task.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <set>

namespace pinloft::FontList {

namespace {

constexpr char kCacheName[] = "fontList";
constexpr char kCacheTag[] = "ver1";

struct State {
    // Guards the other fields; it is held only to copy or swap them, not during a fontconfig scan
    // or file access.
    QMutex mutex;
    Names names;
    bool didEnd = false;
    // Lets a save go ahead without a build: loading the cache leaves didEnd false.
    bool fromCache = false;
    std::optional<QDateTime> cacheDate;
};

State &state()
{
    static State s;
    return s;
}

// The list being built; waited for before the program's statics go away.
struct Builder {
    Task<> work;
};

Builder &builder()
{
    static Builder b;
    return b;
}

QString fcString(FcPattern *pattern, const char *object, int index)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return {};
    // Copied because the string belongs to the pattern, which goes when the font set is destroyed.
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

// The full name in the given language, else English, else the first one.
QString displayName(FcPattern *pattern, const QString &language)
{
    QString english, first;
    for (int i = 0;; ++i) {
        const QString name = fcString(pattern, FC_FULLNAME, i);
        if (name.isEmpty())
            break;
        const QString lang = fcString(pattern, FC_FULLNAMELANG, i);
        if (first.isEmpty())
            first = name;
        // A prefix test, so "zh" also accepts "zh-cn". With language "ja" and names tagged en, ja,
        // the first pass fills first and english and the second returns the ja name.
        if (lang.startsWith(language))
            return name;
        if (english.isEmpty() && lang.startsWith(u"en"))
            english = name;
    }
    return english.isEmpty() ? first : english;
}

Names listInstalledFonts(const QString &language)
{
    Names names;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FULLNAMELANG, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    std::set<QString> seen;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        // The insert comes last in the test, so only usable names enter the set; of several faces
        // sharing a PostScript name the first listed is kept.
        const QString psName = fcString(fonts->fonts[i], FC_POSTSCRIPT_NAME, 0);
        // Names starting with "." are hidden system fonts; one entry per PostScript name.
        if (psName.isEmpty() || psName.startsWith(u'.') || !seen.insert(psName).second)
            continue;
        const QString shown = displayName(fonts->fonts[i], language);
        // Both lists grow together, with the PostScript name standing in for a missing display
        // name, so an index found in one is valid in the other.
        names.gFontFull.append(psName);
        names.gFontFullL.append(shown.isEmpty() ? psName : shown);
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return names;
}

QString lookUp(const QStringList &from, const QStringList &to, const QString &name)
{
    // The first match wins: where two fonts share a display name, the earlier one's PostScript
    // name is given.
    const qsizetype i = from.indexOf(name);
    if (i < 0 || i >= to.size() || to.at(i).isEmpty())
        return QStringLiteral("System");
    return to.at(i);
}

} // namespace

Names gFontNames()
{
    QMutexLocker lock(&state().mutex);
    return state().names;
}

bool gFontDidEnd()
{
    QMutexLocker lock(&state().mutex);
    return state().didEnd;
}

void gFontListInitFull()
{
    const QString language = QLocale::languageToCode(QLocale().language());
    // The slow scan runs before the lock is taken, so readers are not held up by it.
    Names built = listInstalledFonts(language.isEmpty() ? QStringLiteral("ja") : language);
    QMutexLocker lock(&state().mutex);
    state().names = std::move(built);
    state().didEnd = true;
}

void startFontListThread()
{
    // An earlier build is waited for first, so two never overlap; the call blocks if one is still
    // running.
    waitForFontListThread();
    builder().work = Task<>::beside(gFontListInitFull);
}

void waitForFontListThread()
{
    if (builder().work.valid())
        builder().work.take();
}

bool gFontListLoadSerial(const QString &folder)
{
    const QFileInfo file(QDir(folder).filePath(QLatin1String(kCacheName)));
    if (!file.isFile())
        return false;
    {
        // The date is stored before the tag is checked, so even a rejected file hands its creation
        // date to the next save.
        QMutexLocker lock(&state().mutex);
        state().cacheDate = fileCreationDate(file);
    }
    const ArchiveRoot root = CocoaSerialize::LoadData(file.filePath());
    QString tag;
    CocoaSerialize::RestoreHeader(root, 0, tag);
    if (tag != QLatin1String(kCacheTag))
        return false;
    Names names;
    if (!CocoaSerialize::RestoreArrayString(root, 1, names.gFontFull)
        || !CocoaSerialize::RestoreArrayString(root, 2, names.gFontFullL))
        return false;
    // Keep the two lists parallel even when the cache is damaged.
    const qsizetype n = std::min(names.gFontFull.size(), names.gFontFullL.size());
    names.gFontFull.resize(n);
    names.gFontFullL.resize(n);
    QMutexLocker lock(&state().mutex);
    state().names = std::move(names);
    state().fromCache = true;
    return true;
}

bool gFontListSaveSerial(const QString &folder, bool force)
{
    const QString path = QDir(folder).filePath(QLatin1String(kCacheName));
    if (QFileInfo::exists(path) && !force)
        return false;
    Names names;
    std::optional<QDateTime> created;
    {
        QMutexLocker lock(&state().mutex);
        // Without a finished build or a loaded cache the lists may be empty, and writing them
        // would leave a cache that the next start accepts.
        if (!state().didEnd && !state().fromCache)
            return false;
        names = state().names;
        created = state().cacheDate;
    }
    CocoaSerialize archive;
    // Header, PostScript names, display names: loading reads them back by position as 0, 1 and 2.
    archive.AddHeader(QLatin1String(kCacheTag));
    archive.AddArrayString(std::span<const QString>(names.gFontFull.constData(), names.gFontFull.size()));
    archive.AddArrayString(std::span<const QString>(names.gFontFullL.constData(), names.gFontFullL.size()));
    return archive.SaveData(path, false, created).ok();
}

QString gFontOriginalName(const QString &displayName)
{
    const Names names = gFontNames();
    return lookUp(names.gFontFullL, names.gFontFull, displayName);
}

QString gFontLocalName(const QString &postScriptName)
{
    const Names names = gFontNames();
    return lookUp(names.gFontFull, names.gFontFullL, postScriptName);
}

void InitFontList(const QString &prefFolder, qint64 rebuildEveryStart)
{
    // The tests run left to right, so a nonzero rebuildEveryStart skips reading the cache; a cache
    // that loads means no build is started.
    const bool loaded = QFileInfo(prefFolder).isDir() && rebuildEveryStart == 0
                        && gFontListLoadSerial(prefFolder);
    if (!loaded)
        startFontListThread();
}

void SaveFontList(const QString &prefFolder)
{
    if (QFileInfo(prefFolder).isDir())
        gFontListSaveSerial(prefFolder, false);
}

void resetForTest()
{
    waitForFontListThread();
    QMutexLocker lock(&state().mutex);
    state().names = {};
    state().didEnd = false;
    state().fromCache = false;
    state().cacheDate.reset();
}

} // namespace pinloft::FontList
