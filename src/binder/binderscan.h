#pragma once
// Reading a binder folder into entries: every shown document becomes one entry with its path,
// name, comment, thumbnail and thumbnail size.
#include "binder/binderentry.h"
#include "document/page/documentfile.h"

#include <QImage>
#include <QSize>
#include <QStringList>

#include <functional>

namespace pinloft {

enum BinderScanResult : qint64 { ScanTaken = 0, ScanCancelled = 1, ScanNoDocument = 3 };

// Appends one entry for each shown document of the folder, in the user's collation of the
// names. cancelRequested, when given, is asked after every folder item that is a folder.
// Entries made before a cancel stay. Files whose kind no size reader knows are reported
// together, in one notice at the end.
qint64 LoadContent(BinderModel &model, const QString &folder, const QString &prefix,
                   const std::function<bool()> &cancelRequested = {});
// Appends the entry of one document: its thumbnail's size is read, not its pixels. Names of
// files no size reader knows go to unknown when given, else each is reported at once.
void LoadContent2(BinderModel &model, const DocumentFile &item, QStringList *unknown = nullptr);

// The thumbnail of a document (its stored preview), null when it has none; with a valid box,
// decoded to fit within it.
QImage gBinderPreview(const QString &item, QSize box = {});
QImage gBinderPreview(const BinderEntry &entry, QSize box = {});
// The same for an item reached by a path that does not tell whether it is a package.
QImage gBinderPreview(const QString &item, bool bundle, QSize box = {});
// Its size, read without the pixels where the format allows; invalid when there is none.
QSize gBinderPreviewSize(const DocumentFile &item);

// The box of a document that has neither a preview nor a sheet size to read.
inline constexpr QSize kNoPreviewBox(119, 168);
// The largest box: a preview or sheet that claims more is shown scaled down into it, so one
// document cannot push the others out of reach.
inline constexpr QSize kMostPreviewBox(2000, 2000);

// One fifth of the sheet size stored in the document's settings; w and h are written only
// with what a reader found. False when no reader applies (after a notice) or the reader
// could not read the settings.
bool MakeItemGetWH(const DocumentFile &item, qint64 &w, qint64 &h, QStringList *unknown = nullptr);
bool MakeItemGetWH1(const QString &item, qint64 &w, qint64 &h); // single file "Pnl2"
bool MakeItemGetWH2(const QString &item, qint64 &w, qint64 &h); // single file "Panl"
bool MakeItemGetWH3(const QString &item, qint64 &w, qint64 &h); // package

} // namespace pinloft
