#include "prefs/prefvaluecheck.h"

#include "prefs/prefpages.h"

namespace pinloft {

namespace {

struct Limit {
    int first; // EditField numbers, first to last
    int last;
    qint64 minimum;
    int tab; // of TabPanel1
    const char *what;
};

// New items and objects smaller than the smallest default size are not made; a grid pitch
// of 0 cannot be drawn or snapped to; a paper side of 0 gives no sheet.
constexpr Limit kLimits[] = {
    {12, 13, 20, 1, "新規作成アイテムの大きさ"},
    {16, 17, 20, 1, "最小サイズ"},
    {20, 21, 1, 2, "ピッチ（吸着）"},
    {2, 11, 1, 4, "用紙サイズ"},
};

} // namespace

qint64 numericFieldValue(const QString &text)
{
    qint64 n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9' || n > 99999999)
            break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

std::optional<PrefValueProblem> CheckPrefValues(const PrefDialogFields &f)
{
    for (const Limit &l : kLimits) {
        for (int n = l.first; n <= l.last; ++n) {
            const QString field = controlName("EditField", n);
            if (numericFieldValue(textOf(f, field)) >= l.minimum)
                continue;
            return PrefValueProblem{field, prefpage::Document, QStringLiteral("TabPanel1"), l.tab,
                                    QStringLiteral("「%1」には %2 以上の数を入力して下さい。")
                                        .arg(QString::fromUtf8(l.what))
                                        .arg(l.minimum)};
        }
    }
    if (textOf(f, QStringLiteral("EditField22")).isEmpty())
        return PrefValueProblem{QStringLiteral("EditField22"), prefpage::Binder, QStringLiteral("TabPanel2"), 0,
                                QStringLiteral("「非表示とする書類の先頭文字」を入力して下さい。")};
    return std::nullopt;
}

} // namespace pinloft
