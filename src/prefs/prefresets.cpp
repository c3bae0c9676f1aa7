/*
 * Puts groups of controls back to their first-start values. PushResetButton finds the button's
 * entry and calls one or two SetDefault functions, each of which passes its list of control names
 * to copyControls. That copies the values from firstStart and then recomputes which controls are
 * enabled. Only the fields passed in are changed.
 */
#include "prefs/prefresets.h"

#include "prefs/prefenabling.h"

#include <initializer_list>

namespace pinloft {

namespace {

// Copies the named controls' values, whatever kind of control each is.
void copyControls(PrefDialogFields &f, const PrefDialogFields &from, std::initializer_list<const char *> controls)
{
    for (const char *c : controls) {
        const QString name = QLatin1String(c);
        // A name is looked up in each map in turn, so one list can mix kinds of control. A name
        // that firstStart does not hold is skipped without notice, so a misspelt one simply never
        // resets.
        if (const auto it = from.checks.find(name); it != from.checks.end())
            f.checks[name] = it->second;
        if (const auto it = from.rows.find(name); it != from.rows.end())
            f.rows[name] = it->second;
        if (const auto it = from.texts.find(name); it != from.texts.end())
            f.texts[name] = it->second;
        // A swatch keeps its prompt.
        if (const auto it = from.swatches.find(name); it != from.swatches.end())
            f.swatches[name].Clr = it->second.Clr;
    }
    // This comes after the whole list because enabling depends on several values at once:
    // CheckBox17 to CheckBox22, for example, need both RadioButton11 and CheckBox15.
    PrefDlgEnabling(f);
}

} // namespace

void SetDefault1(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    copyControls(f, firstStart,
                 {"EditField12", "EditField13", "EditField14", "EditField15", "EditField16", "EditField17",
                  "EditField18", "EditField19", "CheckBox1"});
}

void SetDefault2(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    // copyControls writes each radio button directly, without setRadio, so the list must name the
    // whole group (7, 8 and 9 here). With one left out, two buttons could end up on, or none.
    copyControls(f, firstStart,
                 {"RadioButton7", "RadioButton8", "RadioButton9", "CheckBox10", "EditField20", "EditField21",
                  "PopupMenu6", "PopupMenu7"});
}

void SetDefault3(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    // Only the colours come back; the captions of these swatches stay as they are.
    copyControls(f, firstStart, {"Canvas1", "Canvas2", "Canvas3", "Canvas4", "Canvas5"});
}

void SetDefault4(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    copyControls(f, firstStart, {"Canvas6"});
}

void SetDefault5(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    copyControls(f, firstStart,
                 {"EditField2", "EditField3", "EditField4", "EditField5", "EditField6", "EditField7", "EditField8",
                  "EditField9", "EditField10", "EditField11"});
}

void SetDefault6(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    copyControls(f, firstStart, {"PopupMenu10", "PopupMenu11", "PopupMenu12", "EditField23", "CheckBox7"});
}

void SetDefault7(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    // EditField22 is the field CheckPrefValues refuses when empty, so this reset also brings back
    // a prefix the user has erased, provided firstStart holds one.
    copyControls(f, firstStart, {"EditField22", "TextField2", "PopupMenu9", "Canvas9"});
}

void SetDefault8(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    copyControls(f, firstStart, {"PopupMenu13", "PopupMenu14", "PopupMenu15", "EditField24"});
}

void SetDefault9(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    // CheckBox25 is absent because it sits on the binder's HTML tab and belongs to SetDefault10.
    copyControls(f, firstStart,
                 {"RadioButton10", "RadioButton11", "CheckBox14", "CheckBox15", "CheckBox16", "CheckBox17",
                  "CheckBox18", "CheckBox19", "CheckBox20", "CheckBox21", "CheckBox22", "CheckBox23", "CheckBox24",
                  "CheckBox26", "CheckBox27"});
}

void SetDefault10(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    copyControls(f, firstStart, {"RadioButton12", "RadioButton13", "RadioButton14", "CheckBox25"});
}

void SetDefault11(PrefDialogFields &f, const PrefDialogFields &firstStart)
{
    // Two whole radio groups are listed, 15 with 16 and 17 with 18, each beside its encoding
    // popup. RadioButton17 and PopupMenu17 also decide whether CheckBox30 and CheckBox31 are
    // enabled.
    copyControls(f, firstStart,
                 {"RadioButton15", "RadioButton16", "PopupMenu16", "RadioButton17", "RadioButton18", "PopupMenu17",
                  "CheckBox30", "CheckBox31"});
}

bool PushResetButton(PrefDialogFields &f, const QString &button, const PrefDialogFields &firstStart)
{
    using Reset = void (*)(PrefDialogFields &, const PrefDialogFields &);
    struct Entry {
        const char *button;
        Reset first;
        Reset second;
    };
    // The second function is null where one is enough. PushButton3 needs two, since its colours
    // are split between SetDefault3 and SetDefault4.
    static constexpr Entry kButtons[] = {
        {"PushButton1", SetDefault1, nullptr},  {"PushButton2", SetDefault2, nullptr},
        {"PushButton3", SetDefault3, SetDefault4}, {"PushButton5", SetDefault5, nullptr},
        {"PushButton6", SetDefault6, nullptr},  {"PushButton7", SetDefault7, nullptr},
        {"PushButton8", SetDefault8, nullptr},  {"PushButton9", SetDefault9, nullptr},
        {"PushButton10", SetDefault10, nullptr}, {"PushButton11", SetDefault11, nullptr},
    };
    for (const Entry &e : kButtons) {
        if (button != QLatin1String(e.button))
            continue;
        e.first(f, firstStart);
        if (e.second)
            e.second(f, firstStart);
        // True means the name was found, even if no value differed from the first-start one.
        return true;
    }
    return false;
}

} // namespace pinloft
