#pragma once
// Reading the older document formats: the field helpers they share and the record stream of
// the oldest single file (type "Panl"). The readers only parse: they fill plain values and
// leave the document alone, so a file that turns out damaged half-way changes nothing.
#include "platform/binarystream.h"
#include "document/model/records.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>

namespace pinloft {

// The leading decimal number of stored text (sign, digits, fraction, exponent), cut toward
// zero; 0 when there is none. Values beyond the 64-bit range are held at its ends.
qint64 gOldNumber(const QByteArray &text);
// Field n (from 1) of the text split at sep; empty when the text has fewer fields.
QByteArray gOldField(const QByteArray &text, char sep, qsizetype n);
// Stored text of the older formats: UTF-8 when it is well-formed, else Shift-JIS.
QString gOldText(const QByteArray &bytes);
// A stored flag (locked, shown): an empty field is false, other text is read as a Boolean.
bool gOldFlag(const QByteArray &field);
// A stored fill colour: an empty field is -1 (no fill).
qint64 gOldFill(const QByteArray &field);

// Kinds whose records carry alias data of a linked file. The older layouts are fixed: a link
// kind added later must not change how their records are read.
bool gOldLinkKind(const QString &kind);
// Kinds whose records end with a scale.
bool gOldScaleKind(const QString &kind);

// The unscrambled header split at ":": field 1 must be "panel", field 5 is the version.
struct OldHeader {
    QByteArray format;
    qint64 version = 0;
    bool isPanel() const { return format == "panel"; }
};
// Nothing when the text cannot be unscrambled (it then names no format).
std::optional<OldHeader> gOldHeader(const QByteArray &scrambled);

// Settings as stored: Int32 N, N Int32 values, Int32 M, M counted strings. False when the
// data ends first; a negative count reads nothing.
bool gReadOldSettings(BinaryReader &in, QList<qint64> &values, QList<QByteArray> &strings);

// An item as read, with the alias data of a link still to be resolved.
struct OldItem {
    ItemRecord record;
    std::optional<QByteArray> alias; // link kinds only
    QByteArray text;                 // text items: the stored bytes (Shift-JIS)
};

// The end of an item record in both older layouts, by the item's kind: the alias data of a
// link, then the scale. False when the data ends first.
bool gReadOldItemTail(BinaryReader &in, OldItem &item);

// The data fork of an oldest-format document.
struct OldBoard {
    OldHeader header;
    QList<qint64> pref;       // in file order; more than the document holds are kept here
    QList<QByteArray> prefS;
    QList<OldItem> items;     // item 1 first
    QList<FigureRecord> figures;
};

enum class OldReadStatus { Ok, NotPanel, Damaged };

// Reads the stream from the device's position. NotPanel when the header names another
// format (nothing else is read), Damaged when the stream ends before what it announces.
// Negative counts read no records.
OldReadStatus gReadOldBoard(QIODevice *device, OldBoard &board);

} // namespace pinloft
