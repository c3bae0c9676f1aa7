#pragma once
// The help and the read-me, HTML of the program's own resources, in a browser window.
#include <QString>

class QWidget;

namespace pinloft {

// The resource paths of the two documents.
inline const QString kHelpPage = QStringLiteral(":/pinloft/help.html");
inline const QString kReadmePage = QStringLiteral(":/pinloft/readme.html");

// Shows a document in the help window (one window, reused); false when it is missing.
bool showHelpDocument(const QString &resource, const QString &title);
// The help window while it exists.
QWidget *helpWindow();

} // namespace pinloft
