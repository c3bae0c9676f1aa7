#pragma once
// The entries of an open binder: one per document of its folder, numbered from 1 for the life
// of the list. A deleted entry keeps its number (kind "del"); reordering permutes only the
// display order.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace pinloft {

struct BinderEntry {
    QString kind = QStringLiteral("doc"); // "doc", or "del" once deleted
    QString path;     // native path of the file or package as found (or as last renamed)
    QString name;     // the file name the document is to carry after the next save
    // The path's bytes when the file's name is not UTF-8: path is then empty, and the binder
    // reaches the file by these bytes alone (its name as text is the decoded one).
    QByteArray native;
    QString item;     // the Finder comment it is to carry
    bool selected = false;
    bool pict = false; // the document has a thumbnail; its pixels are read when it is drawn
    qint64 w = 0;
    qint64 h = 0;
    qint64 x = 0;     // thumbnail place in grid coordinates, set by the grid layout
    qint64 y = 0;

    bool live() const { return kind != QLatin1String("del"); }
    QByteArray nativePath() const { return native.isEmpty() ? QFile::encodeName(path) : native; }
};

struct BinderModel {
    QList<BinderEntry> pCItem{BinderEntry{}}; // element 0 is never used
    qint64 pCIcnt = 0;                        // entries made, deleted ones included
    QList<qint64> pCId{0};                    // display position (from 1) to entry number
    qint64 pCidx = 0;                         // current entry as a display position; 0: none
    bool pChanged2 = false;                   // order dragged and not renumbered since

    BinderEntry &at(qint64 position) { return pCItem[pCId[position]]; }
    const BinderEntry &at(qint64 position) const { return pCItem[pCId[position]]; }
    void clear() { *this = BinderModel{}; }
};

// True when the name begins with the prefix; only a prefix of exactly one character hides.
bool gBinderHidden(const QString &name, const QString &prefix);

} // namespace pinloft
