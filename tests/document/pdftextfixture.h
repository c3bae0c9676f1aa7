#pragma once
// The text layer of written PDFs: the characters a Japanese card most often holds, a card of
// them in each font the package depends on, horizontal and vertical, and the text Poppler reads
// back from a page.
#include "common/japanese/macjapanese.h"
#include "document/exportfixture.h"

#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace pinloft::test {

// Every kana (rows 4 and 5) and every kanji of levels 1 and 2 (rows 16 to 84) of JIS X 0208,
// in code order.
inline QString jisKanaAndKanji()
{
    QString text;
    const auto row = [&text](int r) {
        for (int cell = 1; cell <= 94; ++cell) {
            // JIS row and cell to Shift_JIS, which the Mac Japanese table reads.
            const int j1 = r + 0x20, j2 = cell + 0x20;
            const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
            const int s2 = j2 + ((j1 & 1) ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E);
            QByteArray bytes;
            bytes.append(char(s1)).append(char(s2));
            const QString c = decodeMacJapanese(bytes);
            // Unassigned cells decode to no character or to a stand-in.
            if (c.size() == 1 && c != QStringLiteral("\uFFFD") && c.at(0).unicode() > 0x3000)
                text += c;
        }
    };
    row(4);
    row(5);
    for (int r = 16; r <= 84; ++r)
        row(r);
    return text;
}

// The fonts the package depends on, by family.
inline const QStringList &packageFonts()
{
    static const QStringList fonts{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic"),
                                   QStringLiteral("IPAPGothic")};
    return fonts;
}

// Each of those fonts, horizontal (uflg 0) and vertical (1).
struct FontDirection {
    QString font;
    qint64 uflg = 0;
};
inline std::vector<FontDirection> everyFontDirection()
{
    std::vector<FontDirection> all;
    for (const QString &font : packageFonts()) {
        for (const qint64 uflg : {0, 1})
            all.push_back({font, uflg});
    }
    return all;
}

// A sheet holding one card of text set in font, horizontal (uflg 0) or vertical (1), 12 pixels
// a character, the card as large as the text needs.
inline ExportDoc textCardDocument(const QString &text, const QString &font, qint64 uflg)
{
    const qint64 side = qint64(std::ceil(std::sqrt(double(text.size())))) * 16 + 40;
    ExportDoc d(side + 40, side + 40);
    ItemRecord &r = d.card(QStringLiteral("text"), 20, 20, side, side, text);
    r.uflg = uflg;
    r.itemA = EncodeNSData(gAttrStringGenWithParam(text, font, 12, QColor(0, 0, 0), kDefaultParagraph, uflg == 1 ? 1 : 0), 0);
    return d;
}

// The text pdftotext reads from one page (from 1) in its reading order, its lines (rows, or
// columns of vertical writing) joined: a space within a line is read back as one. mode: a
// layout option of pdftotext ("-layout", "-raw"), or none.
inline QString pdfPageText(const QString &pdf, int page, const QString &mode = QString())
{
    QStringList arguments{QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)};
    if (!mode.isEmpty())
        arguments << mode;
    arguments << pdf << QStringLiteral("-");
    const std::optional<QByteArray> out = poppler(QStringLiteral("pdftotext"), arguments);
    return out ? QString::fromUtf8(*out).remove(QRegularExpression(QStringLiteral("[\\n\\f]"))) : QString();
}

// The same text as MuPDF reads it (mutool draw -F txt), its lines joined as above.
inline QString mupdfPageText(const QString &pdf, int page)
{
    const std::optional<QByteArray> out =
        poppler(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
                                           QStringLiteral("-o"), QStringLiteral("-"), pdf, QString::number(page)});
    return out ? QString::fromUtf8(*out).remove(QRegularExpression(QStringLiteral("[\\n\\f]"))) : QString();
}

// Two text readers of independent make: what one takes from a mark the other may ignore.
struct PdfReader {
    const char *name;
    QString (*pageText)(const QString &pdf, int page);
};
inline const std::vector<PdfReader> &pdfReaders()
{
    static const std::vector<PdfReader> readers{{"pdftotext", [](const QString &pdf, int page) { return pdfPageText(pdf, page); }},
                                                {"mutool", mupdfPageText}};
    return readers;
}

// Whether qpdf finds nothing wrong in the file's structure (true where qpdf is not installed).
// Both readers rebuild a cross-reference table that points beside its objects, and read such a
// file as if it were whole.
inline bool pdfWellFormed(const QString &pdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        return true;
    return poppler(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).has_value();
}

// The fonts pdffonts lists for a file, by name, a subset tag ("ABCDEF+") left off, each once.
inline QStringList pdfFontNames(const QString &pdf)
{
    const std::optional<QByteArray> listing = poppler(QStringLiteral("pdffonts"), {pdf});
    QStringList fonts;
    if (!listing)
        return fonts;
    // Below the two heading lines, one font a line, its name first.
    for (const QString &line : QString::fromUtf8(*listing).split(u'\n', Qt::SkipEmptyParts).mid(2))
        fonts.append(line.section(u' ', 0, 0).section(u'+', -1));
    fonts.removeDuplicates();
    return fonts;
}

} // namespace pinloft::test
