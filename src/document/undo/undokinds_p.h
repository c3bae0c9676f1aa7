#pragma once
// The record kinds of undo steps: each kind writes its whole record (its kind text first),
// reads the rest of it back into a record with the same keys, checks that a replay can
// touch only objects the document has, and replays it on one side (undo: the values before
// the change; redo: those after it).
#include "document/undo/undorecord.h"
#include "document/undo/undostream_p.h"

#include <QImage>
#include <QList>
#include <QString>

#include <utility>

namespace pinloft {

class Page;

// The pictures that records carry, kept as files of the journal's picture folder under the
// number of their step.
struct UndoPictures {
    QString folder;                               // "PICT" beside the step folder
    qint64 step = 0;                              // the step being written
    qint64 record = 0;                            // the record of the step being written or read
    QList<std::pair<QString, Picture>> pending;    // file name, picture; saved with the step

    // The first record's pictures keep the step's plain names; a later record's (a drop of many
    // pictures is one step) add its index.
    static QString fileName(qint64 step, const QString &slot, qint64 record = 0);
    // The picture of a step, or a null image when none was stored or it cannot be read.
    Picture load(qint64 step, const QString &slot) const;
};

// One field of a record layout.
enum class UndoField {
    PString,    // counted string, required
    OptPString, // counted string, empty when missing
    Int32,      // required number, whole and within 32 bits
    Boolean,    // required truth value
    Text,       // 32-bit length and UTF-8 bytes
    Bytes,      // 32-bit length and bytes
    Styled,     // archived styled text; a length of 0 for none
    Step,       // the number of the step being written, read back under "step"
    Picture,    // whether the record's picture under this key was stored with the step
};

struct UndoFieldSpec {
    UndoField type;
    const char *key;
};

using UndoLayout = QList<UndoFieldSpec>;

// The fields of kind and key after the record's header; an empty layout for unknown keys.
const UndoLayout &undoLayout(const QString &kind, const QString &key);
void writeUndoFields(UndoFieldWriter &out, const UndoRecord &record, const UndoLayout &layout,
                     UndoPictures &pictures);
void readUndoFields(UndoFieldReader &in, UndoRecord &record, const UndoLayout &layout,
                    const UndoPictures &pictures);

// Item and figure records: kind, object number as decimal text, key, then the fields of the
// key's layout.
void writeUndoObject(UndoFieldWriter &out, const UndoRecord &record, const QString &kind, UndoPictures &pictures);
// Reads the number, the key and the key's fields behind the kind.
UndoRecord readUndoObject(UndoFieldReader &in, const QString &kind, const UndoPictures &pictures);
// Taking back the making of an object needs the newest one to exist: count objects are
// numbered 1 to count in a list of size entries. Empty when it does.
QString undoCheckMade(qint64 count, qint64 size, qint64 made, bool undo, const QString &what);

// The value of the side being replayed.
inline PlistValue undoSide(const UndoRecord &record, bool undo, const QString &before, const QString &after)
{
    return record.value(undo ? before : after);
}

// Describes a number that names no object of the document; empty when it names one.
QString undoCheckItemNumber(const Page &page, qint64 n);
QString undoCheckFigureNumber(const Page &page, qint64 n);

struct UndoKind {
    const char *name;
    void (*put)(UndoFieldWriter &out, const UndoRecord &record, UndoPictures &pictures);
    UndoRecord (*get)(UndoFieldReader &in, const UndoPictures &pictures);
    QString (*check)(const Page &page, const UndoRecord &record, bool undo);
    void (*apply)(Page &page, const UndoRecord &record, bool undo);
};

const UndoKind &undoItemKind();
const UndoKind &undoFigureKind();
const UndoKind &undoGroupKind();
const UndoKind &undoSizeKind();
const UndoKind &undoAllKind();
const UndoKind &undoDocPrefKind();

} // namespace pinloft
