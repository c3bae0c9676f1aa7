#pragma once
// The "items" file of container documents: the item records, then the figure records.
#include "document/archive/oldformat.h"

#include <QByteArray>
#include <QList>

namespace pinloft {

struct ContainerItems {
    QList<OldItem> items;         // item 1 first; text cards carry "style" and "item"
    QList<FigureRecord> figures;
    qint64 lineEndsUnified = 0;   // text cards whose text held CR
};

// Nothing when the file ends before the records and lengths it announces. Negative counts
// read no records.
std::optional<ContainerItems> gReadContainerItems(const QByteArray &file);

} // namespace pinloft
