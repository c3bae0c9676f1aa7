#pragma once
// The thumbnail of a part: 40 x 30 pixels into which the part's w x h box is scaled with its
// proportions kept and centred on the long side; the margins stay transparent. The palette
// and the board make thumbnails by this one rule.
#include <QImage>
#include <QRect>

namespace pinloft {

inline constexpr int kPartThumbWidth = 40;
inline constexpr int kPartThumbHeight = 30;

// The box inside the thumbnail for a part of w x h; sizes are taken within 1..32767, so no
// size, however odd, leaves the box empty or outside the thumbnail.
QRect partThumbnailBox(qint64 w, qint64 h);

// A transparent thumbnail with the whole source scaled into the box of w x h; a null source
// leaves it transparent.
QImage partThumbnail(const QImage &source, qint64 w, qint64 h);

} // namespace pinloft
