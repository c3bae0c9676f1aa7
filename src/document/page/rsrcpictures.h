#pragma once
// Pictures and style runs of the oldest single-file documents, kept as numbered resources in
// the file's resource fork: the k-th picture item (from 0, over "pict" items only) takes
// "PICT" 1128 + k, the k-th text item "styl" 1128 + k, each kind counted on its own.
#include <QByteArray>
#include <QImage>

namespace pinloft {

class Page;

// A picture resource as an image: its QuickDraw bitmaps drawn, or the JPEG or PNG that a
// QuickTime-compressed picture carries. Null when nothing can be shown (a drawing of lines,
// shapes and text only).
QImage gOldPictImage(const QByteArray &pict);

// Gives the picture items of page.pDoc's items their pictures ("pict"; none when the
// resource is missing or cannot be shown). Nothing changes when the file has no resource
// fork.
void LoadOldBoardRscsP(Page &page);
// Gives the text items the raw bytes of their style runs ("style"; empty when missing).
void LoadOldBoardRscsS(Page &page);

} // namespace pinloft
