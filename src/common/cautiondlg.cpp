/*
 * Puts each question's arguments into a request record, hands it to the object behind gUi() and
 * turns the answer into a plain result. The one-button and confirm forms both go through
 * gCautionDlg, and the card background chooser goes through gColorPaletteDlg, so button counts,
 * beeps and menu disabling are settled in one place for each kind.
 */
#include "common/cautiondlg.h"

#include "common/appsettings.h"
#include "common/conversions.h"
#include "common/userinteraction.h"

#include <algorithm>
#include <optional>

namespace pinloft {

CautionAnswer gCautionDlg(QObject *parent, qint64 buttons, const QString &actionCaption,
                   const QString &cancelCaption, const QString &alternateCaption,
                   const QString &message, const QString &explanation)
{
    CautionBox box;
    box.parent = parent;
    // A count outside 1 to 3 is pulled in, so 0 asks with one button and 7 with three.
    box.buttons = std::clamp<qint64>(buttons, 1, 3);
    box.actionCaption = actionCaption;
    if (box.buttons >= 2)
        box.cancelCaption = cancelCaption;
    if (box.buttons >= 3)
        box.alternateCaption = alternateCaption;
    box.message = message;
    box.explanation = explanation;
    box.beep = gAppSettings().gPref[pref::Beep] == 1;
    if (box.beep)
        gUi().beep();

    // Optional so that it is built only with a parent yet lives until caution() has answered; a
    // local inside the if would end before the box is shown.
    std::optional<AppMenuDisabler> modal;
    if (parent)
        modal.emplace();
    return gUi().caution(box);
}

void gCautionDlg1(QObject *parent, const QString &message, const QString &explanation)
{
    gCautionDlg(parent, 1, QStringLiteral("OK"), QString(), QString(), message, explanation);
}

bool gConfirmDlg(QObject *parent, const QString &actionCaption, const QString &message,
                 const QString &explanation)
{
    return gCautionDlg(parent, 2, actionCaption, QStringLiteral("キャンセル"), QString(), message, explanation)
           == CautionAction;
}

bool gColorPaletteDlg(QObject *parent, qint64 &colour, const QString &prompt, bool allowTransparent)
{
    ColourRequest request;
    request.parent = parent;
    request.initial = gClrItoC(colour);
    request.prompt = prompt;
    request.allowTransparent = allowTransparent;
    ColourAnswer answer;
    {
        AppMenuDisabler modal;
        answer = gUi().chooseColour(request);
    }
    if (!answer.confirmed)
        return false;
    // A transparent answer counts only where it was allowed; otherwise its colour is packed.
    colour = (answer.transparent && allowTransparent) ? -1 : gClrCtoI(answer.colour);
    return true;
}

bool gCardBackgroundDlg(QObject *parent, qint64 &colour, bool textCard)
{
    if (!gColorPaletteDlg(parent, colour, QStringLiteral("背景色を指定して下さい。"), textCard))
        return false;
    // Reached only after a confirmed choice, so cancelling leaves a stored 0 as it is.
    if (colour == 0)
        colour = kChosenBlackBackground;
    return true;
}

} // namespace pinloft
