#include "binder/binderoutput.h"

#include "common/docprefs.h"
#include "document/page/crosscheck.h"
#include "document/page/page.h"
#include "document/export/pdfexport.h"

#include <QRegularExpression>

namespace pinloft {

BinderPageNumber PrintGetPage(const QString &pFoot)
{
    BinderPageNumber form;
    if (pFoot.count(u'$') != 1)
        return form;
    // The "$" may stand anywhere, inside a word too ("第$1頁", "No.$3"): the text before it
    // and the text after its number are kept as typed.
    const qsizetype dollar = pFoot.indexOf(u'$');
    static const QRegularExpression number(QStringLiteral("^([-+]?)([0-9]*)"));
    const QRegularExpressionMatch m = number.match(QStringView(pFoot).mid(dollar + 1));
    // At most 18 digits are read, so that the number fits; the rest of them are dropped.
    const QString digits = m.captured(2).left(18);
    form.start = digits.isEmpty() ? 0 : QString(m.captured(1) + digits).toLongLong();
    form.prefix = pFoot.left(dollar);
    // A sign without digits is text of the suffix.
    form.suffix = pFoot.mid(dollar + 1 + (digits.isEmpty() ? 0 : m.capturedLength()));
    return form;
}

HeaderFooterTexts binderPageTexts(qint64 pHead, const BinderEntry &entry, qint64 captionRow,
                                  const BinderPageNumber &numbers, qint64 n, const QDateTime &now)
{
    const QString caption = captionRow == 1 ? entry.item : entry.name;
    return headerFooterTexts(pHead, caption, numbers.footer(n), now);
}

Page *binderDocument(const BinderEntry &entry, BinderOpenDocuments &open, Page &fresh)
{
    return binderDocument(entry, open.openDocumentPage(entry.path), fresh);
}

Page *binderDocument(const BinderEntry &entry, Page *open, Page &fresh)
{
    if (open)
        return open;
    fresh.pIdxPath = entry.path;
    // A document that cannot be read is named once, in the output's closing report.
    fresh.pLoadUnreported = true;
    if (!fresh.LoadContent())
        return nullptr;
    fresh.LinkItemGet();
    return &fresh;
}

QStringList SaveExportPDF2(PdfBook &book, const BinderModel &model, const BinderSettings &settings, qint64 captionRow,
                           BinderOpenDocuments &open, const std::function<void(qint64)> &progress)
{
    const BinderPageNumber numbers = PrintGetPage(settings.pFoot);
    QStringList failed;
    // The merged file numbers its pages from 1; only printing starts at the template's number.
    qint64 n = 1;
    qint64 documents = 0;
    for (qint64 i = 1; i <= model.pCIcnt; ++i)
        documents += model.at(i).kind == u"doc" ? 1 : 0;
    book.expectPages(documents);
    for (qint64 i = 1; i <= model.pCIcnt; ++i) {
        if (progress)
            progress(i);
        const BinderEntry &entry = model.at(i);
        if (entry.kind != u"doc")
            continue;
        const HeaderFooterTexts texts =
            binderPageTexts(settings.pHead, entry, captionRow, numbers, n++, QDateTime::currentDateTime());
        bool added = false;
        if (Page *page = open.openDocumentPage(entry.path)) {
            added = SaveExportPDFNSX1(book, *page, texts);
        } else {
            Page fresh;
            fresh.pIdxPath = entry.path;
            fresh.pLoadUnreported = true; // named in the closing report
            added = InitAppBinderPDF(book, fresh, true, texts);
        }
        if (!added)
            failed << entry.name;
    }
    return failed;
}

bool ItemCrossChk(const BinderModel &model, qint64 pHTMmode, BinderOpenDocuments &open)
{
    if (pHTMmode != 0 && pHTMmode != 1)
        return false;
    std::optional<qint64> firstMode;
    for (qint64 i = 1; i <= model.pCIcnt; ++i) {
        const BinderEntry &entry = model.at(i);
        if (entry.kind != u"doc")
            continue;
        Page fresh;
        const Page *page = binderDocument(entry, open, fresh);
        if (!page)
            continue;
        const qint64 own = page->pPref[docpref::HtmlMode];
        if (!firstMode) {
            firstMode = own;
            if (pHTMmode == 1 && own != 1)
                return false; // every page follows an image-map first page
        }
        const qint64 effective = pHTMmode == 0 ? own : *firstMode;
        if (effective == 1 && ItemCrossChk(*page))
            return true;
    }
    return false;
}

} // namespace pinloft
