#pragma once
// The drawing pass wired to the document object: what the painters read of a Page, and the
// installation of the pass as the document's drawer (previews and every other picture of a
// document then go through it).
#include "document/drawdoc.h"

class QPainter;

namespace pinloft {

class Page;
struct PageDrawArea;

// The painters' view of the document; valid while the document is unchanged.
DrawDoc drawDocOf(const Page &page);

// The whole document onto painter at the area's origin and scale; the background covers the
// painter's device.
void DrawCanvas2(const Page &page, QPainter &painter, const PageDrawArea &area);

// Makes DrawCanvas2 the drawer of every document. Called once at start-up.
void installDrawCanvas2();

} // namespace pinloft
