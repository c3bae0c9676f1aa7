#pragma once
// The delete-by-condition dialog ("指定して削除") as plain values: its check boxes, the size
// threshold, and the handlers that keep each section consistent.
#include "common/dialogfields/dialogfields.h"

namespace pinloft {

struct SelDelDlgFields {
    DialogFields f;
    bool pReturn = false;
    // The colour of the "ピクセル" label: black while the threshold applies, grey otherwise.
    bool labelBlack = false;

    // As the dialog opens: every box clear and disabled, the threshold "5", "削除" disabled.
    static SelDelDlgFields initial();
};

const QStringList &selDelThresholdRows(); // "0" .. "50"

// A click on a check box (or a value set from code): its value, then the section's rule.
void SelDel_Check(SelDelDlgFields &d, const QString &box, bool on);
// "削除" is usable while at least one condition is ticked.
void ChkDelete(SelDelDlgFields &d);

} // namespace pinloft
