#include "prefs/prefenabling.h"

#include <initializer_list>

namespace pinloft {

namespace {

void enable(PrefDialogFields &f, const QString &control, bool on)
{
    f.enabled[control] = on;
}

void enable(PrefDialogFields &f, std::initializer_list<const char *> controls, bool on)
{
    for (const char *control : controls)
        f.enabled[QLatin1String(control)] = on;
}

// General page: the document folder only with "書類を特定のフォルダ内に作成する", the start-up
// document only with its radio button.
void generalPage(PrefDialogFields &f)
{
    enable(f, {"RadioButton4", "PopupMenu1", "SetFolder"}, isOn(f, QStringLiteral("CheckFolder")));
    enable(f, {"PopupMenu2", "SetBoard"}, isOn(f, QStringLiteral("RadioButton4")));
}

// HTML tab: the options of the output form chosen, the style parts under their switch.
void htmlTab(PrefDialogFields &f)
{
    const bool table = isOn(f, QStringLiteral("RadioButton11"));
    enable(f, QStringLiteral("CheckBox14"), !table);
    enable(f, {"CheckBox15", "CheckBox16", "CheckBox26"}, table);
    const bool styles = table && isOn(f, QStringLiteral("CheckBox15"));
    for (int box = 17; box <= 22; ++box)
        enable(f, controlName("CheckBox", box), styles);
    enable(f, QStringLiteral("CheckBox27"), table && isOn(f, QStringLiteral("CheckBox26")));
}

// Text tab: the byte-order mark and the XML line apply to UTF-8 and UTF-16 output, and to
// output whose encoding is asked for each time. "デフォルト" writes UTF-8 here.
void textTab(PrefDialogFields &f)
{
    const qint64 row = rowOf(f, QStringLiteral("PopupMenu17"));
    const bool unicode = isOn(f, QStringLiteral("RadioButton17")) || row == 0 || row == 3 || row == 4;
    enable(f, {"CheckBox30", "CheckBox31"}, unicode);
}

} // namespace

void PrefDlgEnabling(PrefDialogFields &f)
{
    generalPage(f);
    htmlTab(f);
    textTab(f);
}

} // namespace pinloft
