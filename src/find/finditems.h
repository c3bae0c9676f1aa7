#pragma once
// The items of one document as find in files reads them: from a document file of any
// format, without making a document, or from the records of a document open in a tab.
// Only what the search needs is kept: each item's kind and, for text items, the plain text.
// Item numbers are the document's own: entry n is item n, deleted slots included.
#include "document/page/documentfile.h"
#include "document/model/records.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <optional>

namespace pinloft {

struct FindItemRecord {
    QString kind; // "text", "del", "pict", ...
    QString text; // text items only: "item", else the plain text of "itemA", else empty
};

struct FindDocument {
    QList<FindItemRecord> pCItem{FindItemRecord{}}; // element 0 holds no item
    qint64 pCIcnt = 0;
};

enum class FindReadStatus {
    Read,         // a reader ran; it may have found no items
    Unregistered, // no reader takes this kind of file
};

class FindPrefilter;

// FindContent2: the items of a document file or package. A file that cannot be read, or
// that is damaged, gives the items read before the damage (none when its header is wrong).
// With a prefilter, a current-format document that cannot match is not unarchived: its
// list stays empty; in one that can, a card whose styled text cannot match keeps no text.
// Only plain files are read, each up to a bound, so a FIFO, a device or a file claiming
// gigabytes under a document's name gives an empty list; with cancel, a long read stops
// (with an empty list) once it is set. With scratch, a current package's data goes into that
// buffer, which a reader of many documents keeps from one to the next.
FindReadStatus FindContent2(const QString &file, FindDocument &out, const FindPrefilter *prefilter = nullptr,
                            const std::atomic<bool> *cancel = nullptr, QByteArray *scratch = nullptr);
FindReadStatus FindContent2(const DocumentFile &file, FindDocument &out, const FindPrefilter *prefilter = nullptr,
                            const std::atomic<bool> *cancel = nullptr);
// The readers behind it, by format: the data file of a current package (a keyed archive),
// a single-file container (the data file of an older package or a "Pnl2" file) and the
// oldest single file ("Panl").
void FindContent2II(const QString &dataFile, FindDocument &out);
void FindContent2II(const QByteArray &archive, FindDocument &out, const FindPrefilter *prefilter = nullptr);
void FindContent2new(const QString &containerFile, FindDocument &out, const std::atomic<bool> *cancel = nullptr);
void FindContent2old(const QString &file, FindDocument &out);

// FindContentTab: the items of an open document, from its records in memory (unsaved
// changes included). The styled text is taken rather than "item", which the board may not
// keep current while editing.
FindDocument FindContentTab(const ItemRecords &items, qint64 count);

// The text of item n; nothing when the document has no such text item (any more).
std::optional<QString> gFindItemText(const FindDocument &doc, qint64 n);

} // namespace pinloft
