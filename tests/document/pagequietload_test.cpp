/*
 * Builds a small document on disk for each case, spoils it in one way, and checks whether a quiet
 * load accepts it without a caution or a progress request. Where the load is accepted, a second
 * page opens the same bundle the ordinary way and the two are compared field by field. The
 * scripted interaction is shared by the cases, so its records are emptied before each load.
 */
#include "document/page/page.h"

#include "document/page/documentfile.h"
#include "recordmaker.h"
#include "support/scripteduserinteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A document with a text card and a card linked to a note; the note's text is "ノートの文".
QString makeDocument(const QDir &folder, const QString &note)
{
    Page page;
    page.InitApp();
    ItemRecord card = cardRecord(QStringLiteral("text"), 20, 20, 200, 40);
    card.item = QStringLiteral("カード");
    ItemRecord link = cardRecord(QStringLiteral("textFile"), 20, 80, 200, 40);
    link.path = note;
    link.item = QStringLiteral("保存された文");
    page.pCItem.append(card);
    page.pCItem.append(link);
    // Cards count from 1: the text card is at index 1 and the linked one at 2, so the count is the
    // last index.
    page.pCIcnt = 2;
    const QString bundle = folder.filePath(QStringLiteral("書類.pnlds"));
    EXPECT_TRUE(page.SaveContent2s(QStringLiteral("new"), bundle).ok());
    // Written after the save, so the note differs from the text stored with the card and a load
    // shows which of them it used.
    EXPECT_TRUE(writeFile(note, QStringLiteral("ノートの文").toUtf8()));
    return bundle;
}

} // namespace

// A quiet load never asks or shows anything: it reads what needs no question, exactly as the
// ordinary load does, and declines everything else.
TEST(PageQuietLoadTest, ReadsWhatNeedsNoQuestionAndDeclinesTheRest)
{
    ScriptedUserInteraction *ui = installScriptedUi();
    const struct {
        const char *what;
        std::function<void(const QString &bundle, const QString &note)> spoil;
        bool quiet;
    } cases[] = {
        {"sound, its note in place", [](const QString &, const QString &) {}, true},
        {"its note gone", [](const QString &, const QString &note) { QFile::remove(note); }, false},
        {"a damaged data file",
         [](const QString &bundle, const QString &) {
             // A failed assertion here leaves only this lambda; the case itself runs on.
             ASSERT_TRUE(writeFile(*DocumentFile::of(bundle).dataFile, "bplist00 not an archive"));
         },
         false},
        {"its data file gone",
         [](const QString &bundle, const QString &) { QFile::remove(*DocumentFile::of(bundle).dataFile); }, false},
        {"an older format",
         [](const QString &bundle, const QString &) { QDir().rename(bundle, bundle.chopped(1)); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QString note = QDir(tmp.path()).filePath(QStringLiteral("ノート.txt"));
        QString bundle = makeDocument(QDir(tmp.path()), note);
        c.spoil(bundle, note);
        // Only the older format case moves the bundle, from .pnlds to .pnld; the path has to
        // follow it.
        if (!QFileInfo::exists(bundle))
            bundle.chop(1);
        ui->cautions.clear();
        ui->progressRequests.clear();
        Page quiet;
        quiet.pIdxPath = bundle;
        EXPECT_EQ(quiet.LoadQuietly(), c.quiet);
        EXPECT_TRUE(ui->cautions.isEmpty());
        EXPECT_TRUE(ui->progressRequests.isEmpty());
        if (!c.quiet)
            continue;
        Page asked;
        asked.pIdxPath = bundle;
        ASSERT_TRUE(asked.LoadContent());
        // The ordinary load takes this second call to fetch the note's text; LoadQuietly has to
        // manage it alone.
        asked.LinkItemGet();
        EXPECT_EQ(quiet.pPref, asked.pPref);
        EXPECT_EQ(quiet.pPrefS, asked.pPrefS);
        // Stops here on a mismatch, since the loop indexes both lists by one count.
        ASSERT_EQ(quiet.pCIcnt, asked.pCIcnt);
        for (qint64 n = 1; n <= quiet.pCIcnt; ++n)
            EXPECT_EQ(quiet.pCItem[n].item, asked.pCItem[n].item) << n;
        // Equality alone would also hold if both pages had kept the stored text.
        EXPECT_EQ(quiet.pCItem[2].item, QStringLiteral("ノートの文"));
        EXPECT_EQ(quiet.pDoc, asked.pDoc);
        EXPECT_EQ(quiet.pDirName, asked.pDirName);
        EXPECT_EQ(quiet.pDateC, asked.pDateC);
    }
}
