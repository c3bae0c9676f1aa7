#pragma once
// Change records: what one undoable change did, with the values before and after it. A list
// of them is one undo step. The board builds them, UndoPut writes them, undo and redo replay
// them.
//
// A record is a dictionary whose keys name the class ("kind": "item", "fig", "group", "size"
// or "all"), the object number "no" (items and figures), the operation "key" and the values
// of both sides. Styled text travels as its archive bytes (a null value: none); pictures sit
// beside the dictionary because they are stored as files of their own.
#include "common/picture.h"
#include "platform/plistvalue.h"

#include <QHash>
#include <QList>
#include <QString>

namespace pinloft {

struct UndoRecord {
    PlistDictionary values;
    QHash<QString, Picture> pictures; // "p", "pictB", "pictA"; a null picture is none

    PlistValue value(QStringView key) const { return values.value(key); }
    bool has(QStringView key) const { return values.contains(key); }
    UndoRecord &set(const QString &key, PlistValue value)
    {
        values.insert(key, std::move(value));
        return *this;
    }
    UndoRecord &setPicture(const QString &key, const Picture &picture);
    Picture picture(const QString &key) const { return pictures.value(key); }

    QString kind() const { return value(u"kind").toText(); }
    QString key() const { return value(u"key").toText(); }
};

using UndoStep = QList<UndoRecord>;

} // namespace pinloft
