// Documents of the older formats: the oldest single file (type "Panl") and the container
// documents (the bundle ".pnld" and the single file of type "Pnl2"). Each reader parses the
// whole file first and changes the document only when all of it was read, so a damaged file
// leaves no half-loaded board behind.
#include "document/page/page.h"

#include "common/appsettings.h"
#include "common/bundlefile.h"
#include "common/bundletools.h"
#include "common/docprefs.h"
#include "common/legacystyle.h"
#include "common/styledtext.h"
#include "common/userinteraction.h"
#include "document/archive/containeritems.h"
#include "document/archive/grouptable.h"
#include "document/archive/oldformat.h"
#include "document/archive/oldformat_container.h"
#include "document/page/pagehost.h"
#include "document/page/rsrcpictures.h"
#include "platform/container.h"
#include "platform/filedates.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace pinloft {

namespace {

const QString kNotThisFormat = QStringLiteral("書類の形式が正しくないので、開けません。");
const QString kNotThisFormatCode = QStringLiteral("(4)");
const QString kLinkLost = QStringLiteral("ファイルの所在が不明です。このデータは無視します。");
const QString kDamaged = QStringLiteral("書類のデータファイルが壊れているので読み込めません。");
constexpr qint64 kCurrentPrefBound = 80;
// A board of the oldest format, pictures and all, is far smaller.
constexpr qint64 kMaxOldBoard = qint64(256) << 20;

// The runtime's plain message box: one OK button, no explanation, no beep.
void plainMessage(const QString &message)
{
    CautionBox box;
    box.buttons = 1;
    box.actionCaption = QStringLiteral("OK");
    box.message = message;
    AppMenuDisabler modal;
    gUi().caution(box);
}

// Links whose alias data names no file keep their slot as deleted items.
void resolveLinks(QList<OldItem> &items, const QString &encodingHint)
{
    for (OldItem &item : items) {
        if (!item.alias)
            continue;
        const QString path = gAbsPath_ex(*item.alias, encodingHint);
        if (path.isEmpty()) {
            plainMessage(kLinkLost);
            item.record.kind = QStringLiteral("del");
        }
        item.record.path = path;
    }
}

ItemRecords numbered(const QList<OldItem> &items)
{
    ItemRecords records{ItemRecord{}};
    for (const OldItem &item : items)
        records.append(item.record);
    return records;
}

template<std::size_t N>
void takeValues(std::array<qint64, N> &target, const QList<qint64> &values)
{
    std::copy_n(values.begin(), std::min<qsizetype>(values.size(), qsizetype(N)), target.begin());
}

template<std::size_t N>
void takeStrings(std::array<QString, N> &target, const QList<QByteArray> &strings, QString (*decode)(const QByteArray &))
{
    for (qsizetype i = 0; i < std::min<qsizetype>(strings.size(), qsizetype(N)); ++i)
        target[i] = decode(strings[i]);
}

QString utf8(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

QDateTime creationDate(const QString &item)
{
    return fileCreationDate(QFileInfo(item));
}

// Settings of an older version take the grid of the application settings and ask for the
// conversion caution; before version 2 binder cards had no background of their own.
void LoadOldBoardRenew(Page &page, qint64 version)
{
    const AppSettings &settings = gAppSettings();
    if (page.pPref[docpref::Bound] != kCurrentPrefBound) {
        page.pPref[docpref::Bound] = kCurrentPrefBound;
        page.pPref[docpref::GridPitchX] = settings.gPref[pref::GridPitchX];
        page.pPref[docpref::GridPitchY] = settings.gPref[pref::GridPitchY];
        page.pPref[docpref::GridMultiplierX] = settings.gPref[pref::GridMultiplierX];
        page.pPref[docpref::GridMultiplierY] = settings.gPref[pref::GridMultiplierY];
        page.pCaution = 1;
    }
    if (version < 2)
        page.pPref[docpref::BinderItemBackground] = settings.gClr[27];
}

} // namespace

Result Page::LoadOldBoard()
{
    QFile file;
    if (const regularfile::Status opened = regularfile::open(file, pDoc, kMaxOldBoard);
        opened != regularfile::Status::Ok)
        return reportLoadFailure(regularfile::describe({opened}));
    OldBoard board;
    const OldReadStatus status = gReadOldBoard(&file, board);
    file.close();
    if (status == OldReadStatus::NotPanel) {
        tellLoadFailure(kNotThisFormat, kNotThisFormatCode);
        return Result::failure(kNotThisFormat, kNotThisFormatCode);
    }
    if (status == OldReadStatus::Damaged)
        return reportLoadFailure(kDamaged);

    // More settings than the document holds are dropped; fewer keep their defaults.
    takeValues(pPref, board.pref);
    takeStrings(pPrefS, board.prefS, gOldText);
    resolveLinks(board.items, QStringLiteral("Shift_JIS"));
    pCItem = numbered(board.items);
    pCIcnt = pCItem.size() - 1;
    pDItem = FigureRecords{FigureRecord{}} + board.figures;
    pDIcnt = pDItem.size() - 1;
    pDateC = creationDate(pDoc);
    pDateM = QFileInfo(pDoc).lastModified();

    LoadOldBoardRscsP(*this);
    LoadOldBoardRscsS(*this);
    LoadOldBoardRenew(*this, board.header.version);

    // The stored Shift-JIS text and its style runs become the card's styled text.
    TextAreaLegacyStyle legacy;
    legacy.LoadList();
    for (qint64 n = 1; n <= pCIcnt; ++n) {
        ItemRecord &item = pCItem[n];
        if (item.kind.value_or(QString()) != u"text")
            continue;
        const StyledText styled = styledFromLegacy(
            legacy.SetLegacyStyledText(board.items[n - 1].text, item.style().value_or(QByteArray())), double(pPref[docpref::FontSize]));
        item.item = styled.text();
        item.setStyle(gStyleGet(styled));
    }
    LoadContentItemAttr();
    pOld = true;
    return Result::success();
}

Result Page::LoadContent2(bool whole)
{
    return LoadContent2(whole, pDirName.isEmpty() ? std::optional(pDoc) : gBundleGetFile(pDoc, pDirName));
}

Result Page::LoadContent2(bool whole, const std::optional<QString> &data)
{
    container::OpenStatus opened = container::OpenStatus::Missing;
    const std::optional<container::Volume> volume =
        data ? container::Volume::open(*data, &opened) : std::nullopt;
    if (!volume) {
        // The original program's own container layout is not published: such documents
        // cannot be read here, and the user is told so rather than shown an empty board.
        if (opened == container::OpenStatus::NotContainer)
            return reportUnknownFormat();
        return reportLoadFailure(opened == container::OpenStatus::Damaged ? kDamaged : QStringLiteral("書類のデータファイルがありません。"));
    }

    const std::optional<QByteArray> headerFile = volume->child(QStringLiteral("header"));
    if (!headerFile)
        return reportLoadFailure(kDamaged);
    BinaryReader headerIn(*headerFile);
    const std::optional<QByteArray> scrambled = headerIn.readPString();
    const std::optional<OldHeader> header = scrambled ? gOldHeader(*scrambled) : std::nullopt;
    if (!header || !header->isPanel()) {
        tellLoadFailure(kNotThisFormat, kNotThisFormatCode);
        return Result::failure(kNotThisFormat, kNotThisFormatCode);
    }

    const auto settingsOf = [&volume](const QString &name) -> std::optional<OldSettings> {
        const std::optional<QByteArray> file = volume->child(name);
        return file ? gReadContainerSettings(*file) : std::nullopt;
    };
    const std::optional<OldSettings> pref = settingsOf(QStringLiteral("pref"));
    const std::optional<OldSettings> pref2 = settingsOf(QStringLiteral("pref2"));
    std::optional<ContainerItems> items;
    std::optional<GroupRecords> groups;
    std::optional<OldEffects> effects;
    bool read = pref && pref2;
    if (read && whole) {
        const std::optional<QByteArray> itemsFile = volume->child(QStringLiteral("items"));
        items = itemsFile ? gReadContainerItems(*itemsFile) : std::nullopt;
        if (const std::optional<QByteArray> groupFile = volume->child(QStringLiteral("group")))
            read = read && (groups = gReadGroupTable(*groupFile)).has_value();
        if (const std::optional<QByteArray> effectFile = volume->child(QStringLiteral("effect")))
            read = read && (effects = gReadContainerEffects(*effectFile)).has_value();
        read = read && items;
    }
    if (!read)
        return reportLoadFailure(kDamaged);

    // Settings the file does not hold keep the defaults the document was set up with.
    takeValues(pPref, pref->values);
    takeStrings(pPrefS, pref->strings, utf8);
    takeValues(pPref2, pref2->values);
    takeStrings(pPrefS2, pref2->strings, utf8);
    if (whole) {
        if (effects) {
            for (const QByteArray &record : effects->records) {
                const qint64 n = gOldNumber(gOldField(record, '\t', 1));
                if (n < 1 || n > items->items.size())
                    continue; // no such item
                items->items[n - 1].record.setEffStr(QString::fromUtf8(record));
                items->items[n - 1].record.setEffect(true);
            }
            pEffIdx = QString::fromUtf8(effects->index);
        }
        resolveLinks(items->items, QStringLiteral("UTF-8"));
        pCItem = numbered(items->items);
        pCIcnt = pCItem.size() - 1;
        pDItem = FigureRecords{FigureRecord{}} + items->figures;
        pDIcnt = pDItem.size() - 1;
        // The line ends are the board's now; only a save keeps them.
        if (items->lineEndsUnified > 0 && pNotFind && pBrd)
            pBrd->wChanged(true);
        LoadContentItemAttr();
        pGroup = groups ? *groups : LoadContentGroup2(pCItem, pCIcnt);
    }
    pDateC = creationDate(pDoc);
    return Result::success();
}

} // namespace pinloft
