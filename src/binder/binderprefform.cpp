/*
 * Converts binder settings to control values and back. FillPrefForm and StorePrefForm mirror each
 * other, with the font size held as a table row and the three header choices packed into the
 * decimal digits of pHead. Values the controls cannot show are narrowed on the way in, so storing
 * an untouched form can still change a setting.
 */
#include "binder/binderprefform.h"

#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "common/conversions.h"

#include <algorithm>
#include <iterator>

namespace pinloft {

namespace {

// Applied when filling and when storing, so a mode outside 0 to 2 becomes 0 either way.
qint64 modeRow(qint64 mode)
{
    return mode == 1 || mode == 2 ? mode : 0;
}

} // namespace

void SetFontSize(BinderPrefForm &form, qint64 size)
{
    const auto *found = std::find(std::begin(kBinderFontSizes), std::end(kBinderFontSizes), size);
    if (found == std::end(kBinderFontSizes)) {
        gCautionDlg1(nullptr, QStringLiteral("フォントサイズが未定義です。再設定して下さい。"), QString());
        return;
    }
    form.fontSizeRow = found - std::begin(kBinderFontSizes);
}

BinderPrefForm FillPrefForm(const BinderSettings &s)
{
    BinderPrefForm form;
    form.prefix = s.pPrefix.left(1);
    form.fontName = s.pFname;
    // An unlisted size leaves the new form at row 0, which StorePrefForm would write as 9.
    SetFontSize(form, s.pFsize);
    form.colour = s.pBkClr;
    // 121 splits into page 1, date 2, name 1; 345 is capped to the same digits, and a negative
    // value counts as 0.
    const qint64 head = std::max<qint64>(s.pHead, 0);
    const qint64 hundreds = head / 100;
    const qint64 tens = (head - 100 * hundreds) / 10;
    const qint64 ones = head - 100 * hundreds - 10 * tens;
    form.headName = std::min<qint64>(ones, 1);
    form.headDate = std::min<qint64>(tens, 2);
    form.headPage = std::min<qint64>(hundreds, 1);
    form.footer = s.pFoot;
    form.mode = modeRow(s.pHTMmode);
    form.title = s.pHTMttl;
    return form;
}

// Leaves the header choices and the footer as they are.
void SetDefault1(BinderPrefForm &form)
{
    const AppSettings &app = gAppSettings();
    form.prefix = app.gPrefS[prefS::BinderHidePrefix].left(1);
    form.fontName = app.gPrefS[prefS::BinderFont];
    SetFontSize(form, app.gPref[pref::BinderFontSize]);
    form.colour = app.gPref[pref::BinderBackground];
    form.mode = modeRow(app.gPref[pref::BinderOutput]);
    form.title = gConvIB(app.gPref[pref::BinderTitle], false);
}

void StorePrefForm(const BinderPrefForm &form, BinderSettings &s)
{
    // An unusable prefix leaves pPrefix unchanged and is kept in refusedPrefix instead.
    if (gBinderPrefixUsable(form.prefix))
        s.pPrefix = form.prefix;
    else
        s.refusedPrefix = form.prefix;
    s.pFname = form.fontName;
    // The clamp keeps the index inside the table: row -1 gives 9, row 8 gives 48.
    s.pFsize = kBinderFontSizes[std::clamp<qint64>(form.fontSizeRow, 0, std::size(kBinderFontSizes) - 1)];
    s.pBkClr = form.colour;
    s.pHead = form.headName + 10 * form.headDate + 100 * form.headPage;
    s.pFoot = form.footer;
    s.pHTMmode = modeRow(form.mode);
    s.pHTMttl = form.title;
}

} // namespace pinloft
