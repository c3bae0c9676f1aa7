#pragma once
// Small documents made on the spot for the opening tests: current-format bundles (whole or
// damaged), oldest-format headers, and a fake main window that records what the opener does.
#include "common/appsettings.h"
#include "app/docopen.h"
#include "common/panehost.h"
#include "app/preffile.h"
#include "platform/binarystream.h"
#include "document/archive/cocoaserialize.h"
#include "document/archive/enigma.h"
#include "document/page/page.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>

namespace pinloft::test {

// A document bundle with a few cards, saved the way the program saves it.
inline bool makeDocument(const QString &bundle, qint64 cards = 3)
{
    Page page;
    page.InitApp();
    for (qint64 n = 1; n <= cards; ++n) {
        ItemRecord item;
        item.kind = QStringLiteral("text");
        item.gno = 0;
        item.x = 40 + 180 * (n - 1);
        item.y = 60 + 40 * n;
        item.w = 150;
        item.h = 60;
        item.frame = 1;
        item.bkclr = 0xFFE0A0 - n * 0x1020;
        item.item = QStringLiteral("カード %1").arg(n);
        page.pCItem.append(item);
    }
    page.pCIcnt = page.pCItem.size() - 1;
    return page.SaveContent2s(QStringLiteral("new"), bundle).ok();
}

// A bundle whose data file is an archive holding only a header with this tag.
inline bool makeTaggedBundle(const QString &bundle, const QString &tag)
{
    QDir().mkpath(bundle);
    CocoaSerialize s;
    s.AddHeader(tag);
    return s.SaveData(bundle + QStringLiteral("/DataFork"), false, std::nullopt).ok();
}

// The start of an oldest-format file: scrambled header, count, and count integers (or a
// claimed count with fewer integers behind it).
inline QByteArray oldestHeader(const QString &headerText, qint32 count, qint32 present)
{
    QByteArray bytes;
    BinaryWriter out(&bytes);
    out.writePString(Enigma::Encode(headerText.toUtf8(), Enigma::kStringKey).value_or(QByteArray()));
    out.writeInt32(count);
    for (qint32 i = 0; i < present; ++i)
        out.writeInt32(i);
    return bytes;
}

// A board pane that records where find in files showed it an item.
class FoundItemPane : public Pane
{
public:
    PaneKind paneKind() const override { return PaneBoard; }
    void showFoundItem(qint64 itemNo, qint64 position, const QString &words) override
    {
        shown.append(QStringLiteral("%1/%2/%3").arg(itemNo).arg(position).arg(words));
    }
    QStringList shown;
};

// The main window as the opener sees it, without widgets.
class FakeOpenHost : public DocOpenHost
{
public:
    struct Tab {
        QString kind;
        QString path;
        BoardOpenRequest request;
        std::shared_ptr<FoundItemPane> pane = std::make_shared<FoundItemPane>();
    };
    std::vector<Tab> tabs;     // tab position i is tabs[i - 1]
    qint64 current = 0;
    QStringList failingPaths;  // documents whose load fails
    bool bindersShown = true;
    int tbEnabled = 0;

    qint64 ChkWinOpen(const QString &path) const override
    {
        if (path.isEmpty())
            return -1;
        for (size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i].path == path)
                return qint64(i) + 1;
        return -1;
    }
    void showTab(qint64 position) override { current = position; }
    Pane *paneAt(qint64 position) const override
    {
        return position >= 1 && size_t(position) <= tabs.size() ? tabs[size_t(position) - 1].pane.get() : nullptr;
    }
    qint64 openBoard(const BoardOpenRequest &request) override
    {
        if (failingPaths.contains(request.path))
            return 0;
        tabs.push_back({QStringLiteral("doc"), request.inport ? QString() : request.path, request});
        return current = qint64(tabs.size());
    }
    qint64 openBinder(const QString &path, const QString &) override
    {
        if (!bindersShown)
            return 0;
        tabs.push_back({QStringLiteral("bind"), path, {}});
        return current = qint64(tabs.size());
    }
    void StatusTBDocSet(bool open) override { tbEnabled += open ? 1 : 0; }
    QObject *dialogParent() const override { return nullptr; }
    std::vector<std::optional<QString>> previousTabs() const override
    {
        std::vector<std::optional<QString>> list;
        for (const Tab &t : tabs)
            list.push_back(t.path.isEmpty() ? std::nullopt : std::optional<QString>(t.path));
        return list;
    }
    qint64 currentTab() const override { return current; }
};

// The preference folder of the test's private configuration folder.
// An empty preference folder, also when an earlier test of the same process left files in it.
inline QString makePrefFolder()
{
    QDir(gPrefFolderPath()).removeRecursively();
    QDir().mkpath(gPrefFolderPath());
    return gPrefFolderPath();
}

} // namespace pinloft::test
