#pragma once
// What the opener tells a board before it loads: where the document is, how it was found, and
// how the tab shows it. The board keeps it from then on; a save under another name changes the
// path and the title.
#include "document/page/documentfile.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace pinloft {

struct BoardOpening {
    QString path;                       // empty for a new document
    std::optional<DocumentFile> file;   // path as the opener classified it
    bool textImport = false;            // a text file read into a new document
    QString encoding;                   // of a text import
    QDateTime modified;
    bool locked = false;
    QString title;
};

} // namespace pinloft
