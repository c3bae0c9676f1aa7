#pragma once
// Reading a binder folder into entries: every shown document becomes one entry with its path,
// name, comment, thumbnail and thumbnail size.
#include "binder/binderentry.h"

#include <functional>

namespace pinloft {

enum BinderScanResult : qint64 { ScanTaken = 0, ScanCancelled = 1, ScanNoDocument = 3 };

// Appends one entry for each shown document of the folder, in name order. cancelRequested,
// when given, is asked after every folder item that is a folder. Entries made before a cancel
// stay.
qint64 LoadContent(BinderModel &model, const QString &folder, const QString &prefix,
                   const std::function<bool()> &cancelRequested = {});
// Appends the entry of one document.
void LoadContent2(BinderModel &model, const QString &item);

// One fifth of the sheet size stored in the document's settings; w and h are written only
// with what a reader found. False when no reader applies (after a notice) or the reader
// could not read the settings.
bool MakeItemGetWH(const QString &item, qint64 &w, qint64 &h);
bool MakeItemGetWH1(const QString &item, qint64 &w, qint64 &h); // single file "Pnl2"
bool MakeItemGetWH2(const QString &item, qint64 &w, qint64 &h); // single file "Panl"
bool MakeItemGetWH3(const QString &item, qint64 &w, qint64 &h); // package

} // namespace pinloft
