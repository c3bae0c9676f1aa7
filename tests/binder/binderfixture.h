#pragma once
// A binder folder of document packages in a temporary folder, loaded into a BinderContents,
// with scripted answers to its questions and an undo folder for its journal.
#include "common/preffolder.h"
#include "document/undofolder.h"
#include "binder/bindercontents.h"
#include "common/userinteraction.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pinloft::test {

// Installs a scripted question service and returns it.
inline ScriptedUserInteraction *installScriptedUi()
{
    auto s = std::make_unique<ScriptedUserInteraction>();
    ScriptedUserInteraction *ui = s.get();
    setUserInteraction(std::move(s));
    return ui;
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
    QStringList names() const
    {
        QStringList list;
        for (qint64 i = 1; i <= binder.model.pCIcnt; ++i)
            list.append(binder.model.pCItem[i].name);
        return list;
    }
    void select(qint64 position)
    {
        binder.model.pCidx = position;
    }
};

} // namespace pinloft::test
