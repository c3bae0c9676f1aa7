/*
 * Prepares the board for tests on making and changing objects, so that the sizes, positions and
 * colours they expect can be worked out from SetUp. SetUp starts the base fixture, puts a
 * RecordingDesktop in place of the desktop service, makes a document and then writes the settings
 * into its page. URLs the board opens gather in a list of the fixture. TearDown takes the service
 * away while that list still exists, since the service only refers to it.
 */
#pragma once
// A board with a new document whose settings for new objects are known, a folder for target
// files, and a desktop that records what it would have opened.
#include "boardfixture.h"

#include "board/objects/desktopservice.h"
#include "common/docprefs.h"

#include <QFile>
#include <QTemporaryDir>

namespace pinloft::test {

class RecordingDesktop : public DesktopService
{
public:
    explicit RecordingDesktop(QList<QUrl> &opened) : m_opened(opened) {}
    bool openUrl(const QUrl &url) override
    {
        m_opened.append(url);
        return true;
    }

private:
    // Not owned: the list must outlive the service.
    QList<QUrl> &m_opened;
};

class ObjectsTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        setDesktopService(std::make_unique<RecordingDesktop>(opened));
        newDocument();
        auto &p = board.page().pPref;
        p[docpref::SheetWidth] = 640;
        p[docpref::SheetHeight] = 480;
        p[docpref::NewItemX] = 200;
        p[docpref::NewItemY] = 100;
        p[docpref::NewItemWidth] = 100;
        p[docpref::NewItemHeight] = 64;
        p[docpref::NewItemStepX] = 10;
        p[docpref::NewItemStepY] = 10;
        p[docpref::MinObjectWidth] = 20;
        p[docpref::MinObjectHeight] = 20;
        p[docpref::NewItemFrame] = 1;
        p[docpref::TextItemBackground] = 0xFFFFEE;
        p[docpref::TextItemFollowsDocument] = 0;
        p[docpref::PictureItemBackground] = 0xEEEEEE;
        p[docpref::PictureItemFollowsDocument] = 0;
        p[docpref::LinkItemBackground] = 0xDDEEFF;
        p[docpref::LinkItemFollowsDocument] = 0;
        p[docpref::ChildItemBackground] = 0xCCCCCC;
        p[docpref::ChildItemFollowsDocument] = 0;
        p[docpref::BinderItemBackground] = 0xBBBBBB;
        p[docpref::BinderItemFollowsDocument] = 0;
    }
    void TearDown() override
    {
        setDesktopService(nullptr);
        BoardTest::TearDown();
    }

    QString file(const QString &name, const QByteArray &bytes) const
    {
        // The file lasts as long as dir, that is, for one test.
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString picture(const QString &name, int w, int h) const
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Makes n the one selected, current card.
    void current(qint64 n)
    {
        // Flag, mode and number are set together so that they agree. The flags of other cards are
        // left alone, so calling this for two cards leaves both selected.
        board.page().pCItem[n].selected = true;
        board.state().pCmode = 1;
        board.state().pCsel = n;
    }
    void currentFigure(qint64 n)
    {
        board.page().pDItem[n].selected = true;
        board.state().pDmode = 1;
        board.state().pDsel = n;
    }
    // A position in the undo steps, not a total: undo lowers it and redo raises it again.
    qint64 steps() const { return board.page().pUndoPos; }

    QTemporaryDir dir;
    QList<QUrl> opened;
};

} // namespace pinloft::test
