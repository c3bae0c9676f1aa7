#pragma once
// The document settings window ("書類の設定") as plain values: its 97 controls by name, its two
// properties, its handlers and conversions, and the tables that load it from a document's
// settings, store it back and refill it from the application settings.
#include "common/dialogfields/dialogfields.h"

#include <span>

namespace pinloft {

struct BoardWinPrefFields {
    DialogFields f;
    bool pReturn = false;
    bool pStyl = false;

    // As the window is built: every box off, no radio button on, popups on their first rows,
    // fields empty, swatches black with the default prompt, every control enabled.
    static BoardWinPrefFields initial();
};

// The rows of the popups.
const QStringList &boardWinPrefRows(const QString &popup);

// Handlers of the page "HTML", run also when code sets their control.
void RadioButton10_Action(BoardWinPrefFields &d);
void RadioButton11_Action(BoardWinPrefFields &d);
void CheckBox15_Action(BoardWinPrefFields &d);
void CheckBox11_Action(BoardWinPrefFields &d);
void CheckStyle(BoardWinPrefFields &d, bool enabled, bool checked);
// Sets a check box or radio button and runs its handler, as a click does.
void setBoardWinPrefCheck(BoardWinPrefFields &d, const QString &control, bool on);

// Conversions. SetFontSize is false for a size without a row (the popup keeps its row).
bool SetFontSize(BoardWinPrefFields &d, qint64 size);
qint64 fontSizeOfRow(qint64 row); // 0 without a row
void SetStyleParam(BoardWinPrefFields &d, qint64 n);
qint64 GetStyleParam(const BoardWinPrefFields &d);
void SetTextEncOut(BoardWinPrefFields &d, qint64 code);
qint64 GetTextEncOut(const BoardWinPrefFields &d);

// The message of a font size without a row.
QString undefinedFontSizeMessage();

// Loading from the document's settings; false when the font size had no row (the caller shows
// undefinedFontSizeMessage()).
bool loadBoardWinPref(BoardWinPrefFields &d, std::span<const qint64> pPref, std::span<const QString> pPrefS);
// What the size choice stands for: paper 0..4 or 999, size mode 0, 1 or 999.
struct SizeChoice {
    qint64 paper = 0;
    qint64 mode = 0;
    bool styled = false; // "スタイルテキスト"
};
SizeChoice readSizeChoice(const BoardWinPrefFields &d);
// Storing into the document's settings (all but the paper, the size mode and styled text,
// which the caller applies afterwards). Sizes, minimum sizes and grid pitches are at least 1.
void storeBoardWinPref(const BoardWinPrefFields &d, std::span<qint64> pPref, std::span<QString> pPrefS);
// "環境設定に合わせる"; false when the default font size had no row.
bool SetDefault1(BoardWinPrefFields &d, std::span<const qint64> gPref, std::span<const QString> gPrefS);

} // namespace pinloft
