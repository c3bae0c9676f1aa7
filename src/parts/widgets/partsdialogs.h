#pragma once
// The palette's two sheets: its settings ("設定": caption font, caption size, background) and
// the settings of one part ("アイテムの設定"). Each applies its results only on confirm.
#include "parts/clipset.h"

class QWidget;

namespace pinloft {

// Palette settings; true when the user saved them.
bool GenPartsDlg(ClipSet &palette, QWidget *parent);
// The part's position, size, scale, frame, background, lock and vertical writing; true when
// the user confirmed (the part then holds the new values).
bool GenItemDlg(ClipSet &palette, PartEntry &part, QWidget *parent);

} // namespace pinloft
