#pragma once
// The folders an export makes for its files under the folder the user chose. Each name on the
// way is made when missing and used when it is a real folder; a link, or anything else that
// is not a folder, in its place is refused and never followed, so an export never writes where
// a link planted in the user's folder points.
#include "platform/result.h"

#include <QString>

namespace pinloft {

// Makes base/relative one name at a time ("" and "." ask for base itself). The base is taken
// as the user chose it, link or not. A failure names the refused or unmakeable path.
Result makeOwnFolder(const QString &base, const QString &relative);

// The message of a refusal: what lies at the path is not a folder of this program's making.
QString notAFolderMessage(const QString &path);

} // namespace pinloft
