/*
 * Attaches pictures to a change record, dropping the key when the picture is null.
 */
#include "document/undo/undorecord.h"

namespace pinloft {

UndoRecord &UndoRecord::setPicture(const QString &key, const Picture &picture)
{
    if (picture.isNull())
        pictures.remove(key);
    else
        pictures.insert(key, picture);
    return *this;
}

} // namespace pinloft
