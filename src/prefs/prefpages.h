#pragma once
// The six pages of the preferences window: toolbar button, caption, icons, window title and
// content height, and the page of a toolbar button's name.
#include <QString>

#include <array>

namespace pinloft {

struct PrefPage {
    const char *button;      // the toolbar item's name
    QString caption;         // the button's caption
    const char *icon;        // before the large icons
    const char *largeIcon;   // the large icon (gBigSur)
    QString title;           // the window title while the page shows
    int height;              // content height while the page shows
};

inline constexpr int kPrefPageCount = 6;
inline constexpr int kPrefWindowWidth = 610;
inline constexpr int kPrefMadeHeight = 390;
inline const QString kPrefMadeTitle = QStringLiteral("環境設定");

namespace prefpage {
inline constexpr int General = 0, Window = 1, Document = 2, Binder = 3, Other = 4, Owner = 5;
}

const std::array<PrefPage, kPrefPageCount> &prefPages();

// "ToolItem1" to "ToolItem12" give 0 to 11; any other name 0.
qint64 GetPageNo(const QString &buttonName);

// Whether a page index names a page.
inline bool isPrefPage(qint64 page)
{
    return page >= 0 && page < kPrefPageCount;
}

} // namespace pinloft
