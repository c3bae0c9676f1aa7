#pragma once
// The modal questions of the whole program: caution boxes and the colour chooser call.
#include "common/userinteraction.h"

#include <QObject>
#include <QString>

namespace pinloft {

// Answers CautionAction (1) for the action button, CautionAlternate (-1) for the alternate
// button, CautionCancel (0) otherwise. Beeps first when gPref(4) is 1. With a parent the box
// is modal to it and the application menu is disabled meanwhile.
CautionAnswer gCautionDlg(QObject *parent, qint64 buttons, const QString &actionCaption,
                   const QString &cancelCaption, const QString &alternateCaption,
                   const QString &message, const QString &explanation);
// One "OK" button; for errors and notices.
void gCautionDlg1(QObject *parent, const QString &message, const QString &explanation);
// An "are you sure?" question: the action and "キャンセル"; true when the action was chosen.
bool gConfirmDlg(QObject *parent, const QString &actionCaption, const QString &message,
                 const QString &explanation);
// Runs the colour chooser on a colour integer; true when confirmed (colour is then the
// chosen integer, -1 for the transparent chip), false and colour unchanged when cancelled.
bool gColorPaletteDlg(QObject *parent, qint64 &colour, const QString &prompt, bool allowTransparent);

// A card's background stored as 0 is clear behind styled text, as documents from the Mac have
// it; black chosen for a card is stored as this, which every drawing shows black.
inline constexpr qint64 kChosenBlackBackground = 1;
// The colour chooser of a card's background: for a text card (textCard) the transparent chip
// is offered, and black is stored as kChosenBlackBackground.
bool gCardBackgroundDlg(QObject *parent, qint64 &colour, bool textCard);

} // namespace pinloft
