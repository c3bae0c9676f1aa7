/*
 * Describes the pages in a fixed table and turns a toolbar button's name into a page index. The
 * table's order must match the prefpage constants, because an index stands for a position in it.
 */
#include "prefs/prefpages.h"

namespace pinloft {

const std::array<PrefPage, kPrefPageCount> &prefPages()
{
    static const std::array<PrefPage, kPrefPageCount> pages = {{
        {"ToolItem1", QStringLiteral("一般"), "general", "general2L", QStringLiteral("環境設定一般"), 325},
        {"ToolItem2", QStringLiteral("ウィンドウ"), "wininfo", "wininfo2L", QStringLiteral("環境設定ウィンドウ"), 300},
        {"ToolItem3", QStringLiteral("書類"), "document1", "doc2L", QStringLiteral("環境設定書類"), 390},
        {"ToolItem4", QStringLiteral("バインダ"), "binder", "binder2L", QStringLiteral("環境設定バインダ"), 305},
        {"ToolItem5", QStringLiteral("その他"), "advanced", "advanced2L", QStringLiteral("環境設定その他"), 260},
        {"ToolItem6", QStringLiteral("所有者名"), "user", "userR2L", QStringLiteral("環境設定所有者名"), 240},
    }};
    return pages;
}

qint64 GetPageNo(const QString &buttonName)
{
    static const QString prefix = QStringLiteral("ToolItem");
    if (!buttonName.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = buttonName.mid(prefix.size()).toInt(&ok);
    // The number exactly as written: "ToolItem01" is no button name.
    if (!ok || n < 1 || n > 12 || QString::number(n) != buttonName.mid(prefix.size()))
        return 0;
    // Numbers 7 to 12 give 6 to 11, beyond the table, so check the result with isPrefPage before
    // indexing prefPages(). A result of 0 can mean the first page or an unknown name.
    return n - 1;
}

} // namespace pinloft
