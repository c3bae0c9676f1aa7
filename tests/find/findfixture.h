#pragma once
// Documents of every format for the find-in-files tests, made on the spot: current-format
// bundles (cards with styled text or plain text, a link card, a deleted slot), container
// documents (a ".pnld" package and a ".pnl" file), the oldest single file, and damaged ones.
#include "../common/stylerun_maker.h"
#include "../document/oldformat_maker.h"
#include "common/attributedstring.h"
#include "common/japanese/macjapanese.h"
#include "common/styledtext.h"
#include "document/archive/attributedarchive.h"
#include "document/page/page.h"
#include "platform/container.h"
#include "platform/extattr.h"
#include "support/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace pinloft::test {

// One card: "text:…" a text card (styled text), "plain:…" a text card with plain text only,
// "link:…" a linked text file whose caption is the text, "pict" a picture card, "del" a
// deleted slot.
inline ItemRecord findCard(const QString &description, qint64 n)
{
    ItemRecord item;
    const QString kind = description.section(u':', 0, 0);
    const QString text = description.section(u':', 1);
    item.gno = 0;
    item.x = 20 + 160 * ((n - 1) % 5);
    item.y = 20 + 90 * ((n - 1) / 5);
    item.w = 150;
    item.h = 80;
    item.frame = 1;
    if (kind == u"text") {
        item.kind = QStringLiteral("text");
        item.itemA = EncodeNSData(gAttrStringGenFromText(text), 0);
    } else if (kind == u"plain") {
        item.kind = QStringLiteral("text");
        item.item = text;
    } else if (kind == u"link") {
        item.kind = QStringLiteral("textFile");
        item.item = text;
        item.path = QStringLiteral("/nowhere/a.txt");
    } else {
        item.kind = kind;
    }
    return item;
}

inline ItemRecords findCards(const QStringList &cards)
{
    ItemRecords items{ItemRecord{}};
    for (const QString &c : cards)
        items.append(findCard(c, items.size()));
    return items;
}

inline bool makeParent(const QString &path)
{
    return QDir().mkpath(QFileInfo(path).path());
}

inline bool makeCurrentDocument(const QString &bundle, const QStringList &cards)
{
    if (!makeParent(bundle))
        return false;
    Page page;
    page.InitApp();
    page.pCItem = findCards(cards);
    page.pCIcnt = page.pCItem.size() - 1;
    return page.SaveContent2s(QStringLiteral("new"), bundle).ok();
}

// The "items" file of the container formats: text cards and picture cards.
inline QByteArray containerItems(const QStringList &cards)
{
    OldStream s;
    s.i32(qint32(cards.size()));
    for (const QString &c : cards) {
        const QString kind = c.section(u':', 0, 0);
        s.str(kind.toLatin1()).str("0").str("1").str("0").str("").str("0").str("1").str("2").str("3").str("4");
        if (kind == u"text")
            s.run(gStyleGet(StyledText{{makeRun(c.section(u':', 1), "", 12, 0)}})).run("");
        else if (kind == u"pict")
            s.str("100");
    }
    s.i32(0); // no figures
    return s.bytes();
}

inline bool makeContainerDocument(const QString &file, const QStringList &cards)
{
    if (!makeParent(file))
        return false;
    return container::write(file, {{"header", OldStream().header("panel:a:b:c:5").bytes()}, {"items", containerItems(cards)}}).ok();
}

inline bool makeContainerPackage(const QString &bundle, const QStringList &cards)
{
    return QDir().mkpath(bundle) && makeContainerDocument(bundle + QStringLiteral("/DataFork"), cards);
}

// The oldest single file; its Mac codes (type "Panl", creator "qWv4") go into the Finder
// info, so the file system must keep extended attributes.
inline QByteArray oldestDocumentBytes(const QStringList &cards)
{
    OldStream s;
    s.header("panel:x:y:z:3").i32(1).i32(80).i32(1).str("10");
    s.i32(qint32(cards.size()));
    for (const QString &c : cards) {
        const QString kind = c.section(u':', 0, 0);
        s.str(kind.toLatin1() + "\t1\t255\t\t0").str("10\t20\t100\t50");
        if (kind == u"text")
            s.run(encodeMacJapanese(c.section(u':', 1)));
        else if (kind == u"pict")
            s.str("100");
    }
    s.i32(0);
    return s.bytes();
}

inline bool setMacCodes(const QString &path, const QByteArray &typeAndCreator)
{
    QByteArray info(32, '\0');
    info.replace(0, 8, typeAndCreator);
    return extattr::write(path, extattr::kFinderInfo, info);
}

} // namespace pinloft::test
