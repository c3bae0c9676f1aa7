#pragma once
// The bundle's preview as a save last wrote it, with everything it was drawn from. Drawing the
// preview costs most of a save of a large document; a save whose drawing inputs are all as
// they were writes the kept file again, and one after changes of a few records redraws the
// kept picture only around them. A document opened in a window has its preview drawn on a
// worker meanwhile (PreviewAhead), so that its first save, too, redraws only what changed.
#include "document/draw/drawcache.h"
#include "document/draw/previewreach.h"
#include "document/model/recordchanges.h"
#include "document/model/records.h"
#include "platform/task.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace pinloft {

struct PreviewSource {
    // The record lists by era and generation: equal pairs mean no record was handed out for
    // writing in between (document/model/recordchanges.h).
    quint64 itemEra = 0, itemGeneration = 0;
    quint64 figureEra = 0, figureGeneration = 0;
    qint64 itemCount = 0, figureCount = 0;
    GroupRecords groups;
    std::array<qint64, 81> pref{};
    std::array<QString, 11> prefS{};
    qint64 gridColour = 0, wholeViewColour = 0;
    bool grid = false;
    // The board's picture the preview was scaled from; 0 when it was drawn afresh.
    qint64 boardPicture = 0;

    friend bool operator==(const PreviewSource &, const PreviewSource &) = default;
};

struct KeptPreview {
    PreviewSource source;
    QByteArray png;
    // The picture as drawn from the records (null when it was scaled from the board's), with
    // where the lists' notes stood then and where each object could paint in it.
    QImage picture;
    RecordChanges::Mark itemMark, figureMark;
    PreviewReach reach;
    // What the passes that drew the picture keep for the next redraw around a change: the
    // index of the records as they were then, and the faces of the cards (laying out a
    // card's text afresh is most of a redraw). Null with a null picture.
    std::unique_ptr<DrawCache> drawing;
};

// A preview being drawn on a worker from copies of the records as they stood when it began;
// none when it was stopped. Letting it go stops the drawing between objects and does not wait
// for it.
class PreviewAhead : public Task<std::optional<KeptPreview>>
{
public:
    PreviewAhead() = default;
    PreviewAhead(Task &&task) : Task(std::move(task)) {}

    // Where the lists' notes stood when it began: what changed since can be told while it
    // is still drawn.
    RecordChanges::Mark itemMark, figureMark;
};

} // namespace pinloft
