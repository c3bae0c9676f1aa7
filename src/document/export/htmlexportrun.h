#pragma once
// A page export on a worker thread: the job (a snapshot) moves to the thread, the user goes on
// working, and the export's cautions are shown on the interface thread once it has ended.
// Exports still running when the program quits are cancelled and waited for, so none leaves
// a half-written page behind.
#include "document/export/htmlpage.h"

#include <QObject>

#include <functional>

namespace pinloft {

// Starts the export; finished, when given, is called on the interface thread with the result
// after its cautions have been shown.
void startHtmlExport(HtmlExportJob job, QObject *parent,
                     std::function<void(const HtmlExportResult &)> finished = {});

// Cancels every running export and waits for them to end.
void stopHtmlExports();

// The cautions of a result, each shown once, in order.
void showHtmlCautions(QObject *parent, const std::vector<HtmlCaution> &cautions);

} // namespace pinloft
