#pragma once
// The self-drawn tab strip for screen readers: the document area (CanvasBack) shows a page-tab
// list named "タブ" before its pages, one page tab per open document, binder or find panel,
// named by its title, selected when current, and chosen by its press action.
namespace pinloft {

class CanvasBack;

// Installs, once per process, the factory that gives the document area its interface.
void installTabStripAccessibility();

// Tells screen readers what changed on the strip since they were last told.
void tabStripChanged(CanvasBack &back);

} // namespace pinloft
