#pragma once
// Documents for the export and printing tests, built record by record, and the Poppler tools
// that read the PDF files back.
#include "common/attributedstring.h"
#include "document/archive/attributedarchive.h"
#include "document/page/page.h"
#include "document/recordmaker.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <memory>

namespace pinloft::test {

struct ExportDoc {
    // Held apart, so that a helper can hand back the document it built; the document itself
    // stays where it was made.
    std::unique_ptr<Page> held = std::make_unique<Page>();
    Page &page = *held;

    // A fixed sheet of w x h with a white background and group 0 shown.
    explicit ExportDoc(qint64 w = 400, qint64 h = 300)
    {
        page.pPref[1] = 14;
        page.pPrefS[1] = QStringLiteral("IPAGothic");
        page.pPref[3] = w;
        page.pPref[4] = h;
        page.pPref[5] = 0;
        page.pPref[11] = 0xFFFFFF;
        page.pPref[12] = 0xFFFFFF;
        page.pPref[27] = w;
        page.pPref[28] = h;
        page.pPref[31] = 1;
        page.pPref[33] = 1;
        page.pPref[41] = page.pPref[42] = 20;
        page.pPref[43] = page.pPref[44] = 1;
        page.pGroup = {GroupRecord{QStringLiteral("未分類"), 0, true}};
    }

    ItemRecord &card(const QString &kind, qint64 x, qint64 y, qint64 w, qint64 h, const QString &text = QString())
    {
        ItemRecord r = cardRecord(kind, x, y, w, h);
        r.scale = 100;
        r.item = text;
        page.pCItem.append(r);
        page.pCIcnt = page.pCItem.size() - 1;
        return page.pCItem.last();
    }

    // A text card whose styled text ("itemA") holds the text in the document font.
    ItemRecord &styledCard(qint64 x, qint64 y, qint64 w, qint64 h, const QString &text, qint64 uflg = 0)
    {
        ItemRecord &r = card(QStringLiteral("text"), x, y, w, h, text);
        r.uflg = uflg;
        r.itemA = EncodeNSData(gAttrStringGenWithParam(text, QStringLiteral("IPAGothic"), 14, QColor(0, 0, 0),
                                                       kDefaultParagraph, uflg == 1 ? 1 : 0),
                               0);
        return r;
    }

    FigureRecord &figure(const QString &kind, qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 pen = 1,
                         qint64 colour = 0, qint64 fill = -1)
    {
        page.pDItem.append(figureRecord(kind, x1, y1, x2, y2, pen, colour, fill));
        page.pDIcnt = page.pDItem.size() - 1;
        return page.pDItem.last();
    }
};

// Runs a tool that reads PDF files (Poppler's, MuPDF's); its standard output, or nothing when the tool is missing or failed.
inline std::optional<QByteArray> poppler(const QString &tool, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The first page of a PDF file as pdftoppm renders it at dpi; a null picture when the tool is
// missing or failed.
inline QImage pdfPicture(const QString &file, int dpi)
{
    const std::optional<QByteArray> png =
        poppler(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), file});
    QImage picture;
    if (png)
        picture.loadFromData(*png, "PNG");
    return picture;
}

// "Pages:" and "Page size:" of pdfinfo: the page count and each page's size in points.
struct PdfInfo {
    int pages = 0;
    QList<QSizeF> sizes;
};
inline std::optional<PdfInfo> pdfInfo(const QString &file)
{
    const std::optional<QByteArray> out = poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                            QStringLiteral("-l"), QStringLiteral("100"), file});
    if (!out)
        return std::nullopt;
    PdfInfo info;
    for (const QString &line : QString::fromUtf8(*out).split(u'\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            info.pages = line.mid(6).trimmed().toInt();
        if (line.startsWith(QStringLiteral("Page")) && line.contains(QStringLiteral("size:"))) {
            const QStringList parts = line.section(QStringLiteral("size:"), 1).simplified().split(u' ');
            if (parts.size() >= 3)
                info.sizes.append(QSizeF(parts[0].toDouble(), parts[2].toDouble()));
        }
    }
    return info;
}

} // namespace pinloft::test
