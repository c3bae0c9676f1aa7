#pragma once
// A binder folder of document packages in a temporary folder, loaded into a BinderContents,
// with scripted answers to its questions and an undo folder for its journal.
#include "common/preffolder.h"
#include "document/undo/undofolder.h"
#include "binder/bindercontents.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "document/page/drawpage.h"
#include "document/page/page.h"
#include "document/recordmaker.h"

#include <QColor>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pinloft::test {

// A real document, as the program saves it: an A4 sheet (595 x 842) filled by one card in a
// colour of its own, so that its preview (119 x 168) tells the documents apart.
inline bool makeBinderDocument(const QString &bundle, qint64 index)
{
    Page page;
    page.InitApp();
    page.pPref[3] = 595;
    page.pPref[4] = 842;
    page.pPref[12] = 0xFFFFFF; // a white sheet
    ItemRecord card = cardRecord(QStringLiteral("text"), 40, 40, 515, 762);
    card.frame = 1;
    const QColor colour = QColor::fromHsv(int(index * 37 % 360), 160, 235);
    card.bkclr = (qint64(colour.red()) << 16) | (colour.green() << 8) | colour.blue();
    card.item = QStringLiteral("書類 %1").arg(index);
    page.pCItem.append(card);
    page.pCIcnt = 1;
    return page.SaveContent2s(QStringLiteral("new"), bundle).ok();
}

// A binder folder of count real documents named "書類01.pnlds", "書類02.pnlds", ...
inline bool makeBinderFolder(const QString &folder, qint64 count)
{
    QDir().mkpath(folder);
    for (qint64 i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("書類%1.pnlds").arg(i, 2, 10, QLatin1Char('0'));
        if (!makeBinderDocument(QDir(folder).filePath(name), i))
            return false;
    }
    return true;
}

class BinderFixture : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QDir dir{tmp.path()};
    BinderContents binder;
    ScriptedUserInteraction *ui = nullptr;
    int reloads = 0;

    void SetUp() override
    {
        ui = installScriptedUi();
        QDir().mkpath(gPrefFolderPath());
        InitUndoFolder();
        binder.pIdxPath = tmp.path();
        binder.pTitle = "B";
        binder.hooks.reload = [this] { ++reloads; binder.Load(); };
    }

    // Makes the packages (folders) and loads them, in name order.
    void make(const QStringList &names)
    {
        for (const QString &name : names)
            dir.mkpath(name);
        binder.Load();
        binder.settings.pPrefix = "_";
    }
    QStringList onDisk() const
    {
        return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    QStringList names() const { return names(binder); }
    static QStringList names(const BinderContents &b)
    {
        QStringList list;
        for (qint64 i = 1; i <= b.model.pCIcnt; ++i)
            list.append(b.model.pCItem[i].name);
        return list;
    }
    void select(qint64 position)
    {
        binder.model.pCidx = position;
    }
};

} // namespace pinloft::test
