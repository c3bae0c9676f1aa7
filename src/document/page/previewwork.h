#pragma once
// The preview a save writes, taken in three steps: what it is drawn from is copied on the
// window's thread before the save's task starts (Page::takePreviewWork), it is drawn and
// encoded on any thread from those copies alone (drawPreviewWork), and what is kept of it for
// the next save goes back to the document on the window's thread (Page::keepPreview). The
// board paints meanwhile, reading the same records; nothing of the document is read or
// written off its thread.
#include "document/draw/keptpreview.h"
#include "document/draw/printframe.h"
#include "document/page/pagesnapshot.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QSize>

#include <optional>
#include <vector>

namespace pinloft {

struct PreviewWork {
    PageSnapshot snapshot;
    QSize size;
    qint64 originX = 0, originY = 0;
    // The print-area overlay as shown, when it is: then nothing of the preview is kept.
    std::optional<PrintAreaOverlay> printArea;
    // The board's picture, scaled when it shows no grid; null: drawn from the records.
    QImage board;
    // The preview kept from the last save (or drawn ahead), what the new one is drawn from as
    // it stands, and the records changed since the kept one was drawn, when that can be told.
    std::optional<KeptPreview> kept;
    PreviewAhead ahead; // taken for kept when none was kept, once drawn
    KeptPreview next;
    std::optional<std::pair<std::vector<qint64>, std::vector<qint64>>> changed;
    // The preview's file in the bundle the last save left or the load read; empty when none.
    QString lastFile;

    // Made by drawPreviewWork: the file (nothing when the sheet has no area, an empty array
    // when encoding failed), and whether next is to be kept.
    bool done = false;
    std::optional<QByteArray> png;
    bool keep = false;
    // png is the kept preview's file: nothing it shows changed by a pixel.
    bool asKept = false;
};

// Draws and encodes the preview of work from its copies; any thread.
void drawPreviewWork(PreviewWork &work);

} // namespace pinloft
