#pragma once
// What the binder settings dialog shows and what its 保存 stores, apart from its widgets.
#include "binder/bindersettings.h"

#include <QString>

namespace pinloft {

// The dialog's controls as values.
struct BinderPrefForm {
    QString prefix;          // one character at most
    QString fontName;
    qint64 fontSizeRow = 0;  // row of the font size popup
    qint64 colour = 0;       // the swatch, 0xRRGGBB
    qint64 headName = 0;     // "なし", "ファイル名"
    qint64 headDate = 0;     // "なし", "日付", "日付＋時刻"
    qint64 headPage = 0;     // "なし", "ページ"
    QString footer;
    qint64 mode = 0;         // the radio button that is on: 0, 1 or 2
    bool title = false;
};

// The rows of the font size popup.
inline constexpr qint64 kBinderFontSizes[] = {9, 10, 12, 14, 18, 24, 36, 48};

// Selects the row for a size; any other size tells the user and leaves the row alone.
void SetFontSize(BinderPrefForm &form, qint64 size);
// The controls filled from the binder's settings. A header digit beyond its popup shows the
// nearest row; a longer prefix shows its first character.
BinderPrefForm FillPrefForm(const BinderSettings &settings);
// The "表示" and "HTML" controls from the application's binder settings.
void SetDefault1(BinderPrefForm &form);
// What 保存 stores: every setting the dialog shows (the caption mode is not among them).
void StorePrefForm(const BinderPrefForm &form, BinderSettings &settings);

} // namespace pinloft
