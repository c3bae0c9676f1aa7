#pragma once
// The board object record: one item or figure as a line of tab-separated fields, the form in
// which an object travels on the clipboard and in raw drag data. Its text, style data and
// picture travel beside it, never inside it, so tabs in a card's text cannot shift the fields.
//
// Item records come in two layouts: the current one carries effect, effect string and display
// flags as fields 5 to 7; the older one lacks them. The field count tells them apart.
#include "document/page/pagehost.h"
#include "document/model/records.h"

#include <QByteArray>
#include <QString>

class QObject;

#include <optional>

namespace pinloft {

// Clipboard and drag formats of board objects.
inline constexpr char kMimeBoardRecord[] = "application/x-pinloft-plf2";
inline constexpr char kMimeBoardRecordZ[] = "application/x-pinloft-plfz";
inline constexpr char kMimeBoardStyle[] = "application/x-pinloft-styl";
// The copied object's document file, so that a paste into the same document steps aside.
inline constexpr char kMimeBoardSource[] = "application/x-pinloft-plf2-source";
// The card's styled text (archived attributed string) beside its plain text.
inline constexpr char kMimeBoardStyledText[] = "application/x-pinloft-itema";

bool isItemKind(const QString &kind);
bool isFigureKind(const QString &kind);

// The record of an item or a figure. Numbers are written as decimal integers, flags as 1 or 0.
QString boardObjectRecord(const ItemRecord &item);
QString boardObjectRecord(const FigureRecord &figure);

// The object's companion values: the text (a card's plain text, a link's text or caption),
// the style data of a text card and the picture of a picture kind.
struct BoardObjectValues {
    QString record;
    QString text;
    QByteArray style;
    std::optional<Picture> picture;
    std::optional<QByteArray> styledText; // a text card's archived styled text
};
BoardObjectValues boardObjectValues(const ItemRecord &item);
BoardObjectValues boardObjectValues(const FigureRecord &figure);

// The shift of the position fields of an item record of that kind: 3 for the current layout,
// 0 for the older one and for any other count.
qint64 ClipboardGetVchk(const QString &record, const QString &kind);

// Field n (from 1) of a record; empty beyond its end.
QString recordField(const QString &record, qint64 n);
// The decimal number at the start of a field (0 when there is none).
double recordNumber(const QString &field);
// That number truncated toward zero.
qint64 recordInteger(const QString &field);

// What a record makes, moved by (dx, dy): an item (to be made with these values) or a figure.
// Nothing for a kind outside both lists.
struct BoardObjectMake {
    std::optional<UndoItemMake> item;
    std::optional<UndoFigureMake> figure;
};
// Placements are brought within what a document holds and pens within the figure dialog's
// widths; a record too short to place its object makes nothing.
BoardObjectMake boardObjectFromRecord(const QString &record, const QString &text, const QByteArray &style,
                                      const std::optional<Picture> &picture, qint64 dx, qint64 dy);
// Tells the user that a pasted or dropped record makes no object.
void refuseBoardRecord(QObject *parent);

} // namespace pinloft
