/*
 * Keeps the check boxes of the delete dialog consistent. Each change goes through SelDel_Check,
 * which stores the value, passes it on to whatever depends on that box and ends with ChkDelete, so
 * that the delete button follows the ticked conditions. CheckItem and CheckDraw are section
 * switches that enable the conditions listed for them above.
 */
#include "common/dialogfields/seldeldlgfields.h"

namespace pinloft {

namespace {

const char *const kItemConditions[] = {"CheckEmp", "CheckLink", "CheckSelItem"};
const char *const kFigureConditions[] = {"CheckSmall", "CheckSelDraw"};

} // namespace

const QStringList &selDelThresholdRows()
{
    static const QStringList rows = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                     QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50")};
    return rows;
}

SelDelDlgFields SelDelDlgFields::initial()
{
    SelDelDlgFields d;
    for (const char *box : {"CheckItem", "CheckSelItem", "CheckEmp", "CheckLink", "CheckDraw", "CheckSelDraw", "CheckSmall"}) {
        d.f.checks[QString::fromLatin1(box)] = false;
        d.f.enabled[QString::fromLatin1(box)] = false;
    }
    // A row index, not the threshold itself: row 5 reads "5", but row 6 reads "10".
    d.f.rows[QStringLiteral("PopupMenu1")] = 5;
    d.f.enabled[QStringLiteral("PopupMenu1")] = false;
    d.f.enabled[QStringLiteral("PushButton2")] = false;
    return d;
}

// The section switches are left out: CheckItem alone names no condition, so it does not enable the
// button.
void ChkDelete(SelDelDlgFields &d)
{
    bool any = false;
    for (const char *box : {"CheckEmp", "CheckLink", "CheckSelItem", "CheckSmall", "CheckSelDraw"})
        any = any || d.f.on(QString::fromLatin1(box));
    d.f.enabled[QStringLiteral("PushButton2")] = any;
}

void SelDel_Check(SelDelDlgFields &d, const QString &box, bool on)
{
    d.f.checks[box] = on;
    const auto section = [&d, on](const auto &conditions) {
        for (const char *name : conditions) {
            const QString condition = QString::fromLatin1(name);
            // Unticking through the handler also runs the condition's own rule: turning CheckDraw
            // off with CheckSmall ticked disables PopupMenu1 and greys the label. The recursion
            // ends there, as no condition is itself a section switch.
            if (!on && d.f.on(condition))
                SelDel_Check(d, condition, false);
            d.f.enabled[condition] = on;
        }
    };
    if (box == QLatin1String("CheckItem")) {
        section(kItemConditions);
    } else if (box == QLatin1String("CheckDraw")) {
        section(kFigureConditions);
    } else if (box == QLatin1String("CheckSmall")) {
        d.f.enabled[QStringLiteral("PopupMenu1")] = on;
        d.labelBlack = on;
    }
    ChkDelete(d);
}

} // namespace pinloft
