/*
 * Turns a header-and-footer number into the left, right and footer strings, and derives document
 * titles from file names. The overload taking a Page only fetches the number and the footer text
 * from the settings arrays and passes them to the one that splits the digits. The caller supplies
 * title and time, so the clock is not read here.
 */
#include "document/page/headerfooter.h"

#include "common/docprefs.h"
#include "common/filenames.h"
#include "document/page/page.h"

#include <QFileInfo>
#include <QLocale>

namespace pinloft {

QString untitledName()
{
    return QStringLiteral("名称未設定");
}

HeaderFooterTexts headerFooterTexts(qint64 choice, const QString &title, const QString &footerText,
                                    const QDateTime &now)
{
    HeaderFooterTexts texts;
    if (choice < 0)
        return texts;
    // For 121 this gives 1, 2 and 1, so all three texts are asked for; 1121 gives hundreds 11,
    // which matches nothing below and leaves the footer empty.
    const qint64 hundreds = choice / 100;
    const qint64 tens = (choice - 100 * hundreds) / 10;
    const qint64 units = choice - 100 * hundreds - 10 * tens;
    if (units == 1)
        texts.left = title;
    const QLocale locale = QLocale::system();
    if (tens == 1)
        texts.right = locale.toString(now.date(), QLocale::LongFormat);
    else if (tens == 2)
        texts.right = locale.toString(now.date(), QLocale::LongFormat) + u' '
                      + locale.toString(now.time(), QLocale::LongFormat);
    if (hundreds == 1)
        texts.footer = footerText;
    return texts;
}

HeaderFooterTexts headerFooterTexts(const Page &page, const QString &title, const QDateTime &now)
{
    return headerFooterTexts(page.pPref[docpref::HeaderFooter], title, page.pPrefS[docprefS::HeaderFooterText], now);
}

QString nameWithoutExtension(const QString &name)
{
    QString body;
    QString extension;
    gExtractBodyAndExtn(name, body, extension);
    return body;
}

QString printTitle(const Page &page)
{
    if (page.pIdxPath.isEmpty() || !QFileInfo::exists(page.pIdxPath))
        return untitledName();
    return nameWithoutExtension(page.pIdxPath == page.pDoc ? page.documentName() : gFileNameOf(page.pIdxPath));
}

} // namespace pinloft
