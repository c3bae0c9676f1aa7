#include "app/prefdialogtransfer.h"

#include "common/appsettings.h"
#include "app/preffileformat.h"
#include "common/cautiondlg.h"
#include "common/conversions.h"
#include "common/userinteraction.h"

#include <algorithm>

#include <vector>

namespace pinloft {

namespace {

const QString kDefaultCaption = QStringLiteral("色を指定して下さい。");
constexpr std::array<qint64, 8> kFontSizes = {9, 10, 12, 14, 18, 24, 36, 48};
constexpr std::array<qint64, 7> kMultipliers = {1, 2, 3, 4, 5, 10, 20};

QString name(const char *prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

QString rb(int n)
{
    return name("RadioButton", n);
}

const std::vector<std::vector<int>> &radioGroups()
{
    static const std::vector<std::vector<int>> groups = {
        {3, 4, 5, 20, 6}, {1, 2, 19}, {7, 8, 9},    {10, 11},   {12, 13, 14},
        {15, 16},         {17, 18},   {21, 22, 23}, {24, 25},   {26, 27, 28}};
    return groups;
}

bool on(const PrefDialogFields &f, const QString &control)
{
    const auto it = f.checks.find(control);
    return it != f.checks.end() && it->second;
}

qint64 row(const PrefDialogFields &f, const QString &popup)
{
    const auto it = f.rows.find(popup);
    return it == f.rows.end() ? -1 : it->second;
}

QString text(const PrefDialogFields &f, const QString &field)
{
    const auto it = f.texts.find(field);
    return it == f.texts.end() ? QString() : it->second;
}

void setDocPopUp(PrefDialogFields &f, const QString &popup, const QString &path)
{
    // Stored paths are POSIX paths here: one row per folder, innermost first.
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    std::reverse(parts.begin(), parts.end());
    f.popupRows[popup] = parts;
    f.rows[popup] = 0;
}

void setFontSizeOf(PrefDialogFields &f, const QString &popup, qint64 size)
{
    const auto it = std::find(kFontSizes.begin(), kFontSizes.end(), size);
    if (it == kFontSizes.end()) {
        gCautionDlg1(nullptr, QStringLiteral("フォントサイズが未定義です。再設定して下さい。"), QString());
        return;
    }
    f.rows[popup] = it - kFontSizes.begin();
}

// The row's text as a number: the size of a row, 0 for no row.
qint64 fontSizeOf(const PrefDialogFields &f, const QString &popup)
{
    const qint64 r = row(f, popup);
    return r >= 0 && r < qint64(kFontSizes.size()) ? kFontSizes[size_t(r)] : 0;
}

// Popup rows of the encodings: "デフォルト", "-", "Shift-JIS", "UTF-8", "UTF-16", "-", "JIS", "EUC".
void setTextEnc(PrefDialogFields &f, const QString &ask, const QString &fixed, const QString &popup, qint64 n)
{
    if (n == 1) {
        setRadio(f, ask);
        f.rows[popup] = 0;
        return;
    }
    setRadio(f, fixed);
    static const std::map<qint64, qint64> rowOf = {{2, 2}, {3, 3}, {4, 4}, {5, 6}, {6, 7}};
    const auto it = rowOf.find(n);
    f.rows[popup] = it == rowOf.end() ? 0 : it->second;
}

qint64 getTextEnc(const PrefDialogFields &f, const QString &ask, const QString &popup)
{
    if (on(f, ask))
        return 1;
    static const std::map<qint64, qint64> valueOf = {{2, 2}, {3, 3}, {4, 4}, {6, 5}, {7, 6}};
    const auto it = valueOf.find(row(f, popup));
    return it == valueOf.end() ? 0 : it->second;
}

// One row of the mapping: how a setting goes into its controls and back.
struct Row {
    std::function<void(PrefDialogFields &)> fill;
    std::function<void(const PrefDialogFields &)> back;
};

Row boolRow(const QString &box, qint64 &n, bool sense = true)
{
    return {[&n, box, sense](PrefDialogFields &f) { f.checks[box] = gConvIB(n, sense); },
            [&n, box, sense](const PrefDialogFields &f) { n = gConvBI(on(f, box), sense); }};
}

Row numberRow(const QString &field, qint64 &n)
{
    return {[&n, field](PrefDialogFields &f) { f.texts[field] = QString::number(n); },
            [&n, field](const PrefDialogFields &f) { n = numberOfText(text(f, field).toUtf8()); }};
}

Row textRow(const QString &field, QString &s)
{
    return {[&s, field](PrefDialogFields &f) { f.texts[field] = s; },
            [&s, field](const PrefDialogFields &f) { s = text(f, field); }};
}

Row colourRow(int canvas, qint64 &n, const QString &prompt)
{
    const QString swatch = name("Canvas", canvas);
    return {[&n, swatch, prompt](PrefDialogFields &f) {
                f.swatches[swatch].Clr = n;
                if (!prompt.isEmpty())
                    f.swatches[swatch].Caption = prompt;
            },
            [&n, swatch](const PrefDialogFields &f) {
                const auto it = f.swatches.find(swatch);
                n = it == f.swatches.end() ? 0 : it->second.Clr;
            }};
}

// Buttons with their values, tested in order; the last button and value stand for the rest.
Row radioRow(qint64 &n, std::vector<std::pair<int, qint64>> buttons, int otherButton, qint64 otherValue)
{
    return {[&n, buttons, otherButton](PrefDialogFields &f) {
                for (const auto &[button, value] : buttons) {
                    if (n == value) {
                        setRadio(f, rb(button));
                        return;
                    }
                }
                setRadio(f, rb(otherButton));
            },
            [&n, buttons, otherValue](const PrefDialogFields &f) {
                for (const auto &[button, value] : buttons) {
                    if (on(f, rb(button))) {
                        n = value;
                        return;
                    }
                }
                n = otherValue;
            }};
}

Row multiplierRow(const QString &popup, qint64 &n)
{
    return {[&n, popup](PrefDialogFields &f) {
                const auto it = std::find(kMultipliers.begin(), kMultipliers.end(), n);
                if (it != kMultipliers.end())
                    f.rows[popup] = it - kMultipliers.begin();
            },
            [&n, popup](const PrefDialogFields &f) {
                const qint64 r = row(f, popup);
                if (r >= 0 && r < qint64(kMultipliers.size()))
                    n = kMultipliers[size_t(r)];
            }};
}

std::vector<Row> mapping()
{
    AppSettings &s = gAppSettings();
    auto &p = s.gPref;
    auto &q = s.gPref2;
    auto &t = s.gPrefS;
    std::vector<Row> rows;
    rows.push_back({[&t](PrefDialogFields &f) { SetDocPopUp1(f, t[19]); },
                    [&t](const PrefDialogFields &f) { t[19] = f.pRpath; }});
    rows.push_back(radioRow(p[12], {{3, 1}, {4, 2}, {5, 3}, {20, 4}}, 6, 0));
    rows.push_back(boolRow(QStringLiteral("CheckFolder"), p[13]));
    rows.push_back({[&t](PrefDialogFields &f) { SetDocPopUp2(f, t[14]); },
                    [&t](const PrefDialogFields &f) { t[14] = f.pDpath; }});
    rows.push_back(boolRow(QStringLiteral("ShowPalt"), p[11]));
    rows.push_back(radioRow(q[9], {{26, 1}, {28, 2}}, 27, 0));
    // The chip popups: custom colour, rows, selection, and only then the picker.
    rows.push_back({[&q, &s](PrefDialogFields &f) {
                        for (int i = 0; i < 3; ++i)
                            f.chips[name("PopupMenu", 18 + i)].clrArray[7] = s.gClrChip[size_t(10 + i)];
                        for (int i = 0; i < 3; ++i)
                            InitPopup(f, name("PopupMenu", 18 + i));
                        for (int i = 0; i < 3; ++i)
                            f.chips[name("PopupMenu", 18 + i)].row = q[size_t(10 + i)] - 1;
                        for (int i = 0; i < 3; ++i)
                            f.chips[name("PopupMenu", 18 + i)].effective = true;
                    },
                    [&q, &s](const PrefDialogFields &f) {
                        for (int i = 0; i < 3; ++i) {
                            const auto it = f.chips.find(name("PopupMenu", 18 + i));
                            const PrefDialogFields::ChipPopup chip =
                                it == f.chips.end() ? PrefDialogFields::ChipPopup{} : it->second;
                            q[size_t(10 + i)] = chip.row + 1;
                            if (chip.row == 7)
                                s.gClrChip[size_t(10 + i)] = chip.clrArray[7];
                        }
                    }});
    rows.push_back(radioRow(q[15], {{24, 0}}, 25, 1));
    rows.push_back({[&p](PrefDialogFields &f) {
                        if (p[30] == pref::PaperUnbounded) {
                            setRadio(f, rb(19));
                            f.rows[QStringLiteral("PopupMenu5")] = 0;
                            return;
                        }
                        setRadio(f, rb(p[31] != 0 ? 2 : 1));
                        f.rows[QStringLiteral("PopupMenu5")] = p[30];
                    },
                    [&p](const PrefDialogFields &f) {
                        p[30] = row(f, QStringLiteral("PopupMenu5"));
                        if (on(f, rb(1)))
                            p[31] = 0;
                        else if (on(f, rb(2)))
                            p[31] = 1;
                        else if (on(f, rb(19)))
                            p[30] = pref::PaperUnbounded;
                    }});
    rows.push_back(textRow(QStringLiteral("TextField1"), t[1]));
    rows.push_back({[&p](PrefDialogFields &f) { SetFontSize(f, p[10]); },
                    [&p](const PrefDialogFields &f) { p[10] = fontSizeOf(f, QStringLiteral("PopupMenu4")); }});
    rows.push_back(boolRow(QStringLiteral("CheckBox6"), p[14]));
    rows.push_back(boolRow(QStringLiteral("CheckBox34"), p[86]));
    for (const auto &[field, index] : std::vector<std::pair<int, int>>{
             {12, 37}, {13, 38}, {14, 35}, {15, 36}, {18, 6}, {19, 7}})
        rows.push_back(numberRow(name("EditField", field), p[size_t(index)]));
    rows.push_back(boolRow(QStringLiteral("CheckBox1"), p[15]));
    rows.push_back(numberRow(QStringLiteral("EditField16"), p[8]));
    rows.push_back(numberRow(QStringLiteral("EditField17"), p[9]));
    rows.push_back(radioRow(p[61], {{7, 0}, {8, 1}}, 9, 2));
    rows.push_back(boolRow(QStringLiteral("CheckBox10"), p[60]));
    rows.push_back(numberRow(QStringLiteral("EditField20"), p[62]));
    rows.push_back(numberRow(QStringLiteral("EditField21"), p[63]));
    rows.push_back(multiplierRow(QStringLiteral("PopupMenu6"), p[64]));
    rows.push_back(multiplierRow(QStringLiteral("PopupMenu7"), p[65]));
    rows.push_back(colourRow(1, p[41], QStringLiteral("ウィンドウの背景色を指定して下さい。")));
    rows.push_back(colourRow(2, p[42], QStringLiteral("書類の背景色を指定して下さい。")));
    rows.push_back(colourRow(3, p[44], QStringLiteral("テキストの背景色を指定して下さい。")));
    rows.push_back(colourRow(4, p[46], QStringLiteral("画像の背景色を指定して下さい。")));
    rows.push_back(colourRow(5, p[48], QStringLiteral("リンクの背景色を指定して下さい。")));
    rows.push_back(colourRow(7, p[50], QStringLiteral("チャイルドの背景色を指定して下さい。")));
    rows.push_back(colourRow(8, p[52], QStringLiteral("バインダの背景色を指定して下さい。")));
    for (const auto &[box, index] : std::vector<std::pair<int, int>>{
             {2, 43}, {3, 45}, {4, 47}, {5, 49}, {8, 51}, {11, 53}})
        rows.push_back(boolRow(name("CheckBox", box), p[size_t(index)]));
    rows.push_back(colourRow(6, p[40], QStringLiteral("編集領域の背景色を指定して下さい。")));
    for (int i = 0; i < 10; ++i)
        rows.push_back(numberRow(name("EditField", 2 + i), p[size_t(20 + i)]));
    rows.push_back({[&p](PrefDialogFields &f) {
                        const qint64 h = p[66] / 100;
                        const qint64 tens = (p[66] - 100 * h) / 10;
                        f.rows[QStringLiteral("PopupMenu10")] = p[66] - 100 * h - 10 * tens;
                        f.rows[QStringLiteral("PopupMenu11")] = tens;
                        f.rows[QStringLiteral("PopupMenu12")] = h;
                    },
                    [&p](const PrefDialogFields &f) {
                        p[66] = row(f, QStringLiteral("PopupMenu10")) + 10 * row(f, QStringLiteral("PopupMenu11"))
                                + 100 * row(f, QStringLiteral("PopupMenu12"));
                    }});
    rows.push_back(boolRow(QStringLiteral("CheckBox7"), p[32]));
    rows.push_back(textRow(QStringLiteral("EditField23"), t[6]));
    rows.push_back(radioRow(p[70], {{11, 1}}, 10, 0));
    rows.push_back(boolRow(QStringLiteral("CheckBox14"), p[71], false));
    rows.push_back(boolRow(QStringLiteral("CheckBox15"), p[72]));
    rows.push_back({[&p](PrefDialogFields &f) { SetStyleParam(f, p[73]); },
                    [&p](const PrefDialogFields &f) { p[73] = GetStyleParam(f); }});
    rows.push_back(boolRow(QStringLiteral("CheckBox16"), p[74]));
    rows.push_back(boolRow(QStringLiteral("CheckBox23"), p[75], false));
    rows.push_back(boolRow(QStringLiteral("CheckBox24"), p[76]));
    rows.push_back(boolRow(QStringLiteral("CheckBox26"), p[77]));
    rows.push_back(boolRow(QStringLiteral("CheckBox27"), p[78]));
    rows.push_back({[&p](PrefDialogFields &f) { SetTextEncIn(f, p[80]); },
                    [&p](const PrefDialogFields &f) { p[80] = GetTextEncIn(f); }});
    rows.push_back({[&p](PrefDialogFields &f) { SetTextEncOut(f, p[82]); },
                    [&p](const PrefDialogFields &f) { p[82] = GetTextEncOut(f); }});
    rows.push_back({[&p](PrefDialogFields &f) {
                        f.checks[QStringLiteral("CheckBox30")] = p[83] == 1 || p[83] == 3;
                        f.checks[QStringLiteral("CheckBox31")] = p[83] == 2 || p[83] == 3;
                    },
                    [&p](const PrefDialogFields &f) {
                        p[83] = (on(f, QStringLiteral("CheckBox30")) ? 1 : 0) + (on(f, QStringLiteral("CheckBox31")) ? 2 : 0);
                    }});
    rows.push_back(textRow(QStringLiteral("EditField22"), t[4]));
    rows.push_back(textRow(QStringLiteral("TextField2"), t[5]));
    rows.push_back({[&p](PrefDialogFields &f) { SetFontSizeB(f, p[55]); },
                    [&p](const PrefDialogFields &f) { p[55] = fontSizeOf(f, QStringLiteral("PopupMenu9")); }});
    rows.push_back(colourRow(9, p[54], QStringLiteral("ウィンドウの背景色を指定して下さい。")));
    rows.push_back(radioRow(p[57], {{14, 2}, {13, 1}}, 12, 0));
    rows.push_back(boolRow(QStringLiteral("CheckBox25"), p[58], false));
    for (const auto &[box, index] : std::vector<std::pair<int, int>>{{9, 1}, {12, 2}, {13, 3}, {28, 4}, {29, 5}})
        rows.push_back(boolRow(name("CheckBox", box), p[size_t(index)]));
    rows.push_back(boolRow(QStringLiteral("CheckBox35"), q[8]));
    rows.push_back(textRow(QStringLiteral("EditField1"), t[2]));
    rows.push_back(radioRow(p[87], {{21, 0}, {22, 1}}, 23, 2));
    rows.push_back(colourRow(10, p[88], QString()));
    return rows;
}

} // namespace

PrefDialogFields PrefDialogFields::initial()
{
    PrefDialogFields f;
    f.checks[QStringLiteral("CheckFolder")] = false;
    f.checks[QStringLiteral("ShowPalt")] = false;
    for (const int i : {34, 35})
        f.checks[name("CheckBox", i)] = false;
    for (int i = 1; i <= 31; ++i)
        f.checks[name("CheckBox", i)] = false;
    for (int i = 1; i <= 28; ++i)
        f.checks[rb(i)] = i == 15 || i == 17;
    for (const int i : {4, 5, 6, 7, 9, 10, 11, 12, 16, 17})
        f.rows[name("PopupMenu", i)] = 0;
    for (const int i : {1, 2})
        f.rows[name("PopupMenu", i)] = -1;
    for (const int i : {18, 19, 20})
        f.chips[name("PopupMenu", i)] = {};
    for (int i = 1; i <= 23; ++i)
        f.texts[name("EditField", i)] = QString();
    f.texts[QStringLiteral("TextField1")] = QString();
    f.texts[QStringLiteral("TextField2")] = QString();
    for (int i = 1; i <= 10; ++i)
        f.swatches[name("Canvas", i)] = {0, kDefaultCaption};
    return f;
}

void setRadio(PrefDialogFields &f, const QString &button)
{
    for (const auto &group : radioGroups()) {
        const bool inGroup = std::any_of(group.begin(), group.end(), [&](int n) { return rb(n) == button; });
        if (!inGroup)
            continue;
        for (const int n : group)
            f.checks[rb(n)] = false;
    }
    f.checks[button] = true;
}

void SetDocPopUp1(PrefDialogFields &f, const QString &path)
{
    f.pRpath = path;
    setDocPopUp(f, QStringLiteral("PopupMenu1"), path);
}

void SetDocPopUp2(PrefDialogFields &f, const QString &path)
{
    f.pDpath = path;
    setDocPopUp(f, QStringLiteral("PopupMenu2"), path);
}

void SetFontSize(PrefDialogFields &f, qint64 size)
{
    setFontSizeOf(f, QStringLiteral("PopupMenu4"), size);
}

void SetFontSizeB(PrefDialogFields &f, qint64 size)
{
    setFontSizeOf(f, QStringLiteral("PopupMenu9"), size);
}

void SetStyleParam(PrefDialogFields &f, qint64 n)
{
    // The first box takes everything above its digit too.
    qint64 unit = 100000;
    for (int box = 17; box <= 22; ++box, unit /= 10) {
        const qint64 digit = box == 17 ? n / unit : (n % (unit * 10)) / unit;
        f.checks[name("CheckBox", box)] = n > 0 && digit >= 1;
    }
}

qint64 GetStyleParam(const PrefDialogFields &f)
{
    qint64 n = 0;
    for (int box = 17; box <= 22; ++box)
        n = n * 10 + (on(f, name("CheckBox", box)) ? 1 : 0);
    return n;
}

void SetTextEncIn(PrefDialogFields &f, qint64 n)
{
    setTextEnc(f, rb(15), rb(16), QStringLiteral("PopupMenu16"), n);
}

void SetTextEncOut(PrefDialogFields &f, qint64 n)
{
    setTextEnc(f, rb(17), rb(18), QStringLiteral("PopupMenu17"), n);
}

qint64 GetTextEncIn(const PrefDialogFields &f)
{
    return getTextEnc(f, rb(15), QStringLiteral("PopupMenu16"));
}

qint64 GetTextEncOut(const PrefDialogFields &f)
{
    return getTextEnc(f, rb(17), QStringLiteral("PopupMenu17"));
}

void InitPopup(PrefDialogFields &f, const QString &popup)
{
    PrefDialogFields::ChipPopup &chip = f.chips[popup];
    for (size_t i = 0; i < 7; ++i)
        chip.clrArray[i] = gAppSettings().gClrChip[i + 1];
    chip.row = 0;
}

void FillPrefDialog(PrefDialogFields &f)
{
    for (const Row &r : mapping())
        r.fill(f);
}

void ReadBackPrefDialog(const PrefDialogFields &f)
{
    for (const Row &r : mapping())
        r.back(f);
}

void GenPrefDlg(const PrefDialogHost &host)
{
    PrefDialogFields f = PrefDialogFields::initial();
    FillPrefDialog(f);
    {
        AppMenuDisabler modal;
        const qint64 page = gAppSettings().gPref2[pref2::PrefPage];
        if (page >= 0 && page <= 5)
            f.PagePanel1 = page;
        if (host.run)
            host.run(f, page);
    }
    if (f.pReturn) {
        ReadBackPrefDialog(f);
        if (host.setOwnerName)
            host.setOwnerName();
        if (host.redrawTabBar)
            host.redrawTabBar();
    }
    gAppSettings().gPref2[pref2::PrefPage] = f.PagePanel1;
}

} // namespace pinloft
