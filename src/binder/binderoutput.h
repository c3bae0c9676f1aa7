#pragma once
// What the binder's exports and printing share: the documents open in tabs (read as they are
// in memory), the binder's header and footer texts with the page-number template, and the
// crossing check that guards the table mode of the HTML export.
#include "binder/binderentry.h"
#include "binder/bindersettings.h"
#include "document/page/headerfooter.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace pinloft {

class Page;

// The documents of board tabs, by the path a binder entry holds.
class BinderOpenDocuments
{
public:
    virtual ~BinderOpenDocuments() = default;
    // The document shown by a board tab, in its state in memory; null when none shows it.
    virtual Page *openDocumentPage(const QString &path) = 0;
};

// The page-number template ("- $5 -", "第$1頁"): the text before the "$", the text after the
// number that follows it, and that number as the first. A template without exactly one "$"
// gives empty texts and 1.
struct BinderPageNumber {
    QString prefix;
    QString suffix;
    qint64 start = 1;
    QString footer(qint64 n) const { return prefix + QString::number(n) + suffix; }
};
BinderPageNumber PrintGetPage(const QString &pFoot);

// The texts of a document's pages: the packed choice (ones file name or comment, tens date
// and time, hundreds page number), the entry's name or comment by the caption row, the
// number n through the template.
HeaderFooterTexts binderPageTexts(qint64 pHead, const BinderEntry &entry, qint64 captionRow,
                                  const BinderPageNumber &numbers, qint64 n, const QDateTime &now);

// The entry's document: the tab's when open, else loaded into fresh; null when it does not
// load (its links refreshed after loading).
Page *binderDocument(const BinderEntry &entry, BinderOpenDocuments &open, Page &fresh);
// The same with the tab's document (or null) found already.
Page *binderDocument(const BinderEntry &entry, Page *open, Page &fresh);

// The binder's merged PDF: a page per document in display order, each at its own sheet's size
// and origin, with the binder's header and footer, the footers numbered 1, 2, 3 … through the
// template, whose start number only printing uses. Answers the names of the documents that
// could not be loaded (their numbers are used up); progress hears each entry's position.
class PdfBook;
QStringList SaveExportPDF2(PdfBook &book, const BinderModel &model, const BinderSettings &settings, qint64 captionRow,
                           BinderOpenDocuments &open, const std::function<void(qint64)> &progress = {});

// True when a document that the HTML export would write in table mode has crossing cards.
// Mode 0: each document by its own mode; mode 1: every document by the first that loads;
// mode 2 (PDF) never cuts pages into tables.
bool ItemCrossChk(const BinderModel &model, qint64 pHTMmode, BinderOpenDocuments &open);

} // namespace pinloft
