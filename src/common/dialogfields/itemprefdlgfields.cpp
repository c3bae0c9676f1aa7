/*
 * Translates between the item dialog's controls and the properties that describe one item.
 * Handlers for frame, lock, text direction and background write their property as soon as the
 * control changes; position, size and the popup rows are collected when ItemPref_PushButton2 runs,
 * which also sets pReturn. ItemPref_PushButton3 writes its result into the size fields too,
 * because those fields are what the final reading takes. ItemPref_FileOpen replaces the link
 * target and leaves pPath empty when no new one was taken.
 */
#include "common/dialogfields/itemprefdlgfields.h"

#include "common/appsettings.h"
#include "common/filenames.h"
#include "common/cautiondlg.h"
#include "common/filetypes.h"
#include "common/pathnotation.h"
#include "common/userinteraction.h"
#include "platform/regularfile.h"

#include <QFileInfo>

#include <cmath>

namespace pinloft {

ItemPrefDlgFields ItemPrefDlgFields::initial()
{
    ItemPrefDlgFields d;
    DialogFields &f = d.f;
    for (const char *label : {"StaticText1", "StaticText7"})
        f.texts[QString::fromLatin1(label)] = QString();
    for (const char *field : {"EditField1", "EditField2", "EditField3", "EditField4", "EditField5", "EditField6"})
        f.texts[QString::fromLatin1(field)] = QString();
    f.popupRows[QStringLiteral("PopupMenu2")] = {};
    for (const char *popup : {"PopupMenu1", "PopupMenu3"})
        f.rows[QString::fromLatin1(popup)] = 0;
    // This popup has no rows yet, so unlike the other two it cannot start on row 0.
    f.rows[QStringLiteral("PopupMenu2")] = -1;
    for (const char *box : {"RadioButton1", "RadioButton2", "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
        f.checks[QString::fromLatin1(box)] = false;
    f.visible[QStringLiteral("CheckBox3")] = false;
    f.swatches[QStringLiteral("Canvas1")] = {};
    return d;
}

const QStringList &itemScaleRows()
{
    static const QStringList rows = {QStringLiteral("10%"), QStringLiteral("20%"), QStringLiteral("25%"),
                                     QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                                     QStringLiteral("200%")};
    return rows;
}

// Runs parallel to itemScaleRows(): the same index must mean the same scale in both, since
// ItemPref_PushButton3 looks the value up by the popup's row.
const QList<qint64> &itemScaleValues()
{
    static const QList<qint64> values = {10, 20, 25, 50, 75, 100, 200};
    return values;
}

const QStringList &itemEncodingRows()
{
    static const QStringList rows = {QStringLiteral("自動"), QStringLiteral("Shift-JIS"), QStringLiteral("UTF-8"),
                                     QStringLiteral("UTF-16"), QStringLiteral("-"), QStringLiteral("JIS"),
                                     QStringLiteral("EUC")};
    return rows;
}

// The order must match itemEncodingRows(). Row 4 is the separator and gives "-", which keeps the
// rows after it aligned.
QString itemEncodingOfRow(qint64 row)
{
    static const QStringList values = {QStringLiteral("auto"), QStringLiteral("Shift-JIS"), QStringLiteral("UTF-8"),
                                       QStringLiteral("UTF-16"), QStringLiteral("-"), QStringLiteral("JIS"),
                                       QStringLiteral("EUC")};
    return row >= 0 && row < values.size() ? values.at(row) : QString();
}

qint64 itemEncodingRow(const QString &enco)
{
    for (qint64 row = 0; row < 7; ++row)
        if (itemEncodingOfRow(row) == enco)
            return row;
    // An empty or unknown value falls back to row 0, "auto".
    return 0;
}

QString itemKindLabel(const QString &kind)
{
    static const std::pair<const char *, const char16_t *> labels[] = {
        {"text", u"テキスト"},          {"pict", u"画像"},
        {"textFile", u"リンク（テキスト）"}, {"pictFile", u"リンク（画像）"},
        {"tbloFile", u"リンク（Tabulo）"}, {"child", u"チャイルド"},
        {"webFile", u"リンク（webページ）"}, {"mailFile", u"リンク（mailアドレス）"},
        {"binder", u"リンク（バインダ）"},
    };
    for (const auto &[name, label] : labels)
        if (kind == QLatin1String(name))
            return QString::fromUtf16(label);
    return {};
}

void ItemPref_RadioButton(ItemPrefDlgFields &d, bool frameShown)
{
    d.f.setRadio({"RadioButton1", "RadioButton2"}, frameShown ? QStringLiteral("RadioButton1") : QStringLiteral("RadioButton2"));
    d.pFrame = frameShown ? 1 : 0;
}

void ItemPref_CheckBox1(ItemPrefDlgFields &d, bool locked)
{
    d.f.checks[QStringLiteral("CheckBox1")] = locked;
    d.pLock = locked;
}

// pUflg is 0 with this box off, 1 with it on and 2 with CheckBox3 on as well. This handler writes
// only 0 or 1, so code that sets both boxes has to run ItemPref_CheckBox3 afterwards to arrive at
// 2.
void ItemPref_CheckBox2(ItemPrefDlgFields &d, bool vertical)
{
    d.f.checks[QStringLiteral("CheckBox2")] = vertical;
    d.f.enabled[QStringLiteral("CheckBox3")] = vertical;
    d.pUflg = vertical ? 1 : 0;
}

void ItemPref_CheckBox3(ItemPrefDlgFields &d, bool fullWidth)
{
    d.f.checks[QStringLiteral("CheckBox3")] = fullWidth;
    d.pUflg = fullWidth ? 2 : 1;
}

bool ItemPref_Canvas1(ItemPrefDlgFields &d, QObject *dialog)
{
    // The chooser works on a copy, so pColor keeps its value when the dialog is cancelled.
    qint64 colour = d.pColor;
    if (!gCardBackgroundDlg(dialog, colour, d.pKind == QLatin1String("text")))
        return false;
    // CheckBox4 matters only for a negative colour, where ItemPref_PushButton2 uses it to choose
    // between -1 and -2.
    d.f.enabled[QStringLiteral("CheckBox4")] = colour < 0;
    d.pColor = colour;
    return true;
}

QString ItemPref_PushButton3(ItemPrefDlgFields &d)
{
    const qint64 row = d.f.row(QStringLiteral("PopupMenu1"));
    // Without a valid row the scale is 0, so both sizes come out as 0 and any positive minimum
    // takes over.
    const qint64 s = row >= 0 && row < itemScaleValues().size() ? itemScaleValues().at(row) : 0;
    // Multiplies before dividing and drops the fraction: a picture 333 wide at 25% gives 8325 /
    // 100, so 83. With a pMinX of 100 the width is then raised to 100 and reported.
    const auto scaled = [s](qint64 size) { return qint64(std::trunc(double(s * size) / 100.0)); };
    const qint64 w = scaled(d.pWpict);
    const qint64 h = scaled(d.pHpict);
    const bool widthRaised = w < d.pMinX;
    const bool heightRaised = h < d.pMinY;
    d.pW = widthRaised ? d.pMinX : w;
    d.pH = heightRaised ? d.pMinY : h;
    // The fields must show the raised values, because ItemPref_PushButton2 reads the size back
    // from them and would otherwise overwrite pW and pH with the old text.
    d.f.texts[QStringLiteral("EditField3")] = QString::number(d.pW);
    d.f.texts[QStringLiteral("EditField4")] = QString::number(d.pH);
    if (widthRaised && heightRaised)
        return QStringLiteral("幅と高さが最小値以下だったので、最小値に合わせました。");
    if (widthRaised)
        return QStringLiteral("幅が最小値以下だったので、最小値に合わせました。");
    if (heightRaised)
        return QStringLiteral("高さが最小値以下だったので、最小値に合わせました。");
    return {};
}

void ItemPref_PushButton2(ItemPrefDlgFields &d)
{
    const DialogFields &f = d.f;
    d.pX = leadingNumber(f.text(QStringLiteral("EditField1")));
    d.pY = leadingNumber(f.text(QStringLiteral("EditField2")));
    // A card of no width or height can be neither seen nor picked again: at least 1.
    d.pW = std::max<qint64>(1, leadingNumber(f.text(QStringLiteral("EditField3"))));
    d.pH = std::max<qint64>(1, leadingNumber(f.text(QStringLiteral("EditField4"))));
    d.pNo = f.row(QStringLiteral("PopupMenu2"));
    d.pIndex = f.row(QStringLiteral("PopupMenu1"));
    d.pEnc = f.row(QStringLiteral("PopupMenu3"));
    // Colours of 0 and above stay as chosen. A negative one is rewritten from the box, so -2
    // becomes -1 when CheckBox4 is off.
    if (d.pColor < 0)
        d.pColor = f.on(QStringLiteral("CheckBox4")) ? -2 : -1;
    d.pReturn = true;
}

// The entries are parted by semicolons and go to FileTypes::dialogFilter unchanged. Kinds without
// a linked file, "text" and "pict", get an empty filter, which makes ItemPref_FileOpen skip the
// chooser.
QString itemLinkFilter(const QString &kind)
{
    static const std::pair<const char *, const char *> filters[] = {
        {"textFile", "text/any;text/any/x"},
        {"pictFile", "image/jpeg;image/pict;image/png;image/gif;image/photoshop;image/tiff"},
        {"tbloFile", "Tabulo"},
        // Documents of every format, the current bundles included, as the other choosers take them.
        {"child", "Panel;PanelOld;PanelD;PanelDs"},
        {"binder", "special/folder"},
        {"webFile", "webpage/x"},
        {"mailFile", "emailad/x"},
    };
    for (const auto &[name, filter] : filters)
        if (kind == QLatin1String(name))
            return QString::fromLatin1(filter);
    return {};
}

namespace {

std::optional<QString> MakeItemOpenDrg(const QString &filter, QObject *dialog)
{
    const FileTypes::DialogFilter types = FileTypes::dialogFilter(filter);
    FileRequest request;
    request.mode = types.folders ? FileRequest::Mode::OpenFolder : FileRequest::Mode::OpenFile;
    request.parent = dialog;
    request.nameFilters = types.nameFilters;
    request.bundleExtensions = types.bundleExtensions;
    const QString folder = gAppSettings().gPrefS[prefS::DocumentFolder];
    if (!folder.isEmpty())
        request.initialFolder = asAbsPosix(folder);
    // Never used by name; it only has to live until chooseFile has returned.
    AppMenuDisabler modal;
    return gUi().chooseFile(request);
}

} // namespace

void ItemPref_FileOpen(ItemPrefDlgFields &d, QObject *dialog)
{
    const QString filter = itemLinkFilter(d.pKind);
    const std::optional<QString> chosen = filter.isEmpty() ? std::nullopt : MakeItemOpenDrg(filter, dialog);
    // Cleared before the checks, so that a cancelled chooser and a refused link both leave pPath
    // empty. EditField5 and EditField6 keep their former text in those cases.
    d.pPath.clear();
    if (!chosen)
        return;
    const QString nativePath = QFileInfo(*chosen).absoluteFilePath();
    // A document must not become its own child; the comparison is between files and not between
    // path strings.
    if (d.pKind == QLatin1String("child") && gSameFile(nativePath, d.pIdxPath)) {
        gCautionDlg1(dialog, QStringLiteral("自分自身はリンクできません。"), QString());
        return;
    }
    if (d.pKind == QLatin1String("pictFile")) {
        const QImage picture = regularfile::picture(nativePath);
        // A picture that cannot be read empties pPic, so no earlier image stays behind, but the
        // link itself is still taken.
        d.pPic = picture.isNull() ? std::nullopt : std::optional<QImage>(picture);
    }
    d.pPath = nativePath;
    d.f.texts[QStringLiteral("EditField5")] = d.pPath;
    d.f.texts[QStringLiteral("EditField6")] = d.pPath;
}

} // namespace pinloft
