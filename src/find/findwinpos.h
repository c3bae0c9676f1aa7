#pragma once
// The find window's place between runs: the file "findWin3" in the preference folder, 32
// bytes big-endian: the counted string "findWin", the number of values (5), then left, top,
// width and height of the window and the top of the panel's splitter bar.
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace pinloft {

inline const QString kFindWinPosFile = QStringLiteral("findWin3");

// OpenWinPos: the values of the file in folder. Nothing when there is no such file, or when
// it is too short, announces a count it does not hold, or holds fewer than the four values
// of the window's place: such a file is as good as none.
std::optional<QList<qint64>> OpenWinPos(const QString &folder);

// SaveWinPos: writes the file into folder, whole or not at all; nothing is written when the
// folder does not exist. False when the file could not be written.
bool SaveWinPos(const QString &folder, const QRect &window, qint64 splitterTop);

// The saved place as the window takes it; nothing when the values hold no usable size.
std::optional<QRect> gFindWinRect(const QList<qint64> &values);

// A place moved (and if need be shrunk) so that the window lies on one of the screens: on
// the screen it overlaps most, else the first. Unchanged when no screen is known.
QRect gKeepOnScreen(const QRect &place, const QList<QRect> &screens);

} // namespace pinloft
