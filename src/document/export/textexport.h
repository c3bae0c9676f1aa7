#pragma once
// Text export: the text of every text card of a document, in slot order, into one text file
// in the encoding of the document's settings (or asked each time), for the Unicode encodings
// with a byte-order mark and/or an XML encoding line first.
#include "document/model/records.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace pinloft {

class Page;

// The encoding indices of the document setting and of the encoding dialog's answer.
enum TextExportEncoding : qint64 {
    TextExportDefault = 0, // written as Shift-JIS
    TextExportAsk = 1,
    TextExportShiftJis = 2,
    TextExportUtf8 = 3,
    TextExportUtf16 = 4,
    TextExportJis = 5,
    TextExportEuc = 6,
};

// The Unicode extras of the document setting: a sum of these.
inline constexpr qint64 kTextExportBom = 1;
inline constexpr qint64 kTextExportXml = 2;

struct TextExportFile {
    QByteArray bytes;
    // Text cards holding characters the encoding cannot hold: slot number and how many.
    struct Loss {
        qint64 item = 0;
        qsizetype characters = 0;
        QString text; // the card's text, to name it to the user
    };
    QList<Loss> losses;

    qsizetype lostCharacters() const;
};

// The text a text card exports: the characters of its styled text, else its plain text.
QString exportTextOf(const ItemRecord &item);

// True when one of the slots 1 to count is a text card.
bool SaveExportTxtExist(const ItemRecords &items, qint64 count);
bool SaveExportTxtExist(const Page &page);

// What the file begins with: for UTF-8 and UTF-16 only, the byte-order mark when the extras
// hold it, then the XML encoding line with a line end, both in the file's encoding.
QByteArray SaveExportTxtUTF(qint64 index, qint64 extras, const QString &lineEnd);

// The whole file: the prefix, then each text card's text followed by a line end and, unless
// its slot is the last one, an empty line; converted to the encoding of the index as one text
// (line ends included, so UTF-16 line ends take two bytes).
TextExportFile buildTextExport(const ItemRecords &items, qint64 count, qint64 index, qint64 extras,
                               const QString &lineEnd);

// The encoding dialog: the index of the chosen row ("デフォルト" and "Shift-JIS" give 2), -1
// when cancelled.
qint64 SaveExportTxtEnc(QObject *parent);

// The board's "FileExport": nothing for a document without slots; a caution when it has no
// text card; else the save dialog (document folder, the tab title without extension), the
// encoding when the document asks for it, a question when characters would be lost, and
// the file written whole or not at all. A failed write is reported.
void SaveExportTxt(const Page &page, const QString &tabTitle, QObject *parent);

} // namespace pinloft
