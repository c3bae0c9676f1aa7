#include "app/prefdialogtransfer.h"

#include "app/preffileformat.h"
#include "common/appsettings.h"
#include "common/globals.h"
#include "common/conversions.h"
#include "common/userinteraction.h"

#include <algorithm>

#include <vector>

namespace pinloft {

namespace {

constexpr std::array<qint64, 7> kMultipliers = {1, 2, 3, 4, 5, 10, 20};

QString name(const char *prefix, int n)
{
    return controlName(prefix, n);
}

QString rb(int n)
{
    return name("RadioButton", n);
}

// One row of the mapping: how a setting goes into its controls and back.
struct Row {
    std::function<void(PrefDialogFields &)> fill;
    std::function<void(const PrefDialogFields &)> back;
};

Row boolRow(const QString &box, qint64 &n, bool sense = true)
{
    return {[&n, box, sense](PrefDialogFields &f) { f.checks[box] = gConvIB(n, sense); },
            [&n, box, sense](const PrefDialogFields &f) { n = gConvBI(isOn(f, box), sense); }};
}

Row numberRow(const QString &field, qint64 &n)
{
    return {[&n, field](PrefDialogFields &f) { f.texts[field] = QString::number(n); },
            [&n, field](const PrefDialogFields &f) { n = numberOfText(textOf(f, field).toUtf8()); }};
}

Row textRow(const QString &field, QString &s)
{
    return {[&s, field](PrefDialogFields &f) { f.texts[field] = s; },
            [&s, field](const PrefDialogFields &f) { s = textOf(f, field); }};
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
                    if (isOn(f, rb(button))) {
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
                const qint64 r = rowOf(f, popup);
                if (r >= 0 && r < qint64(kMultipliers.size()))
                    n = kMultipliers[size_t(r)];
            }};
}

std::array<qint64, 7> palette(const AppSettings &s)
{
    std::array<qint64, 7> colours{};
    std::copy(s.gClrChip.begin() + 1, s.gClrChip.begin() + 8, colours.begin());
    return colours;
}

// A code of three decimal digits, units first, one popup row each.
void unpackCode(PrefDialogFields &f, qint64 code, std::array<const char *, 3> popups)
{
    const qint64 hundreds = code / 100;
    const qint64 tens = (code - 100 * hundreds) / 10;
    f.rows[QLatin1String(popups[0])] = code - 100 * hundreds - 10 * tens;
    f.rows[QLatin1String(popups[1])] = tens;
    f.rows[QLatin1String(popups[2])] = hundreds;
}

qint64 packedCode(const PrefDialogFields &f, std::array<const char *, 3> popups)
{
    return rowOf(f, QLatin1String(popups[0])) + 10 * rowOf(f, QLatin1String(popups[1]))
           + 100 * rowOf(f, QLatin1String(popups[2]));
}

std::vector<Row> mapping(AppSettings &s)
{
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
                            InitPopup(f, name("PopupMenu", 18 + i), palette(s));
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
                                KeepChipColour(s, i, chip.clrArray[7]);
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
                        p[30] = rowOf(f, QStringLiteral("PopupMenu5"));
                        if (isOn(f, rb(1)))
                            p[31] = 0;
                        else if (isOn(f, rb(2)))
                            p[31] = 1;
                        else if (isOn(f, rb(19)))
                            p[30] = pref::PaperUnbounded;
                    }});
    rows.push_back(textRow(QStringLiteral("TextField1"), t[1]));
    rows.push_back({[&p](PrefDialogFields &f) { SetFontSize(f, p[10]); },
                    [&p](const PrefDialogFields &f) { p[10] = fontSizeOfRow(f, QStringLiteral("PopupMenu4")); }});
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
    rows.push_back({[&p](PrefDialogFields &f) { unpackCode(f, p[66], {"PopupMenu10", "PopupMenu11", "PopupMenu12"}); },
                    [&p](const PrefDialogFields &f) {
                        p[66] = packedCode(f, {"PopupMenu10", "PopupMenu11", "PopupMenu12"});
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
                        p[83] = (isOn(f, QStringLiteral("CheckBox30")) ? 1 : 0) + (isOn(f, QStringLiteral("CheckBox31")) ? 2 : 0);
                    }});
    rows.push_back(textRow(QStringLiteral("EditField22"), t[4]));
    rows.push_back(textRow(QStringLiteral("TextField2"), t[5]));
    rows.push_back({[&p](PrefDialogFields &f) { SetFontSizeB(f, p[55]); },
                    [&p](const PrefDialogFields &f) { p[55] = fontSizeOfRow(f, QStringLiteral("PopupMenu9")); }});
    rows.push_back(colourRow(9, p[54], QStringLiteral("ウィンドウの背景色を指定して下さい。")));
    // The binder's print header code and footer template: starting values of every binder.
    rows.push_back({[&p](PrefDialogFields &f) {
                        unpackCode(f, p[pref::BinderHeader], {"PopupMenu13", "PopupMenu14", "PopupMenu15"});
                    },
                    [&p](const PrefDialogFields &f) {
                        p[pref::BinderHeader] = packedCode(f, {"PopupMenu13", "PopupMenu14", "PopupMenu15"});
                    }});
    rows.push_back(textRow(QStringLiteral("EditField24"), t[prefS::BinderFooter]));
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

void FillPrefDialog(PrefDialogFields &f, AppSettings &settings)
{
    for (const Row &r : mapping(settings))
        r.fill(f);
}

void FillPrefDialog(PrefDialogFields &f)
{
    FillPrefDialog(f, gAppSettings());
}

void ReadBackPrefDialog(const PrefDialogFields &f, AppSettings &settings)
{
    for (const Row &r : mapping(settings))
        r.back(f);
}

void ReadBackPrefDialog(const PrefDialogFields &f)
{
    ReadBackPrefDialog(f, gAppSettings());
}

PrefDialogFields FirstStartPrefDialog()
{
    AppSettings firstStart = gAppSettings();
    InitPrefOf(firstStart);
    InitPref2Of(firstStart);
    PrefDialogFields f = PrefDialogFields::initial();
    FillPrefDialog(f, firstStart);
    return f;
}

void GenPrefDlg(const PrefDialogHost &host)
{
    PrefDialogFields f = PrefDialogFields::initial();
    FillPrefDialog(f);
    PrefDlgContext context;
    context.firstStart = FirstStartPrefDialog();
    context.documentFilters = host.documentFilters;
    context.documentBundleExtensions = host.documentBundleExtensions;
    context.largeIcons = gBigSur;
    {
        AppMenuDisabler modal;
        const qint64 page = gAppSettings().gPref2[pref2::PrefPage];
        if (page >= 0 && page <= 5)
            f.PagePanel1 = page;
        if (host.run)
            host.run(f, context, page);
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
