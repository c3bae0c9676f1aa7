#pragma once
// A board with a new document whose settings for new objects are known, a folder for target
// files, and a desktop that records what it would have opened.
#include "boardfixture.h"

#include "board/boardobjectprefs.h"
#include "board/boardprefs.h"
#include "board/desktopservice.h"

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
        namespace o = docpref::objects;
        auto &p = board.page.pPref;
        p[docpref::SheetWidth] = 640;
        p[docpref::SheetHeight] = 480;
        p[o::FirstX] = 200;
        p[o::FirstY] = 100;
        p[o::NewWidth] = 100;
        p[o::NewHeight] = 64;
        p[o::StepX] = 10;
        p[o::StepY] = 10;
        p[o::MinWidth] = 20;
        p[o::MinHeight] = 20;
        p[o::Frame] = 1;
        p[o::TextBackground] = 0xFFFFEE;
        p[o::TextFollows] = 0;
        p[o::PictBackground] = 0xEEEEEE;
        p[o::PictFollows] = 0;
        p[o::LinkBackground] = 0xDDEEFF;
        p[o::LinkFollows] = 0;
        p[o::ChildBackground] = 0xCCCCCC;
        p[o::ChildFollows] = 0;
        p[o::BinderBackground] = 0xBBBBBB;
        p[o::BinderFollows] = 0;
    }
    void TearDown() override
    {
        setDesktopService(nullptr);
        BoardTest::TearDown();
    }

    QString file(const QString &name, const QByteArray &bytes) const
    {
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
        board.page.pCItem[n].selected = true;
        board.st.pCmode = 1;
        board.st.pCsel = n;
    }
    void currentFigure(qint64 n)
    {
        board.page.pDItem[n].selected = true;
        board.st.pDmode = 1;
        board.st.pDsel = n;
    }
    qint64 steps() const { return board.page.pUndoPos; }

    QTemporaryDir dir;
    QList<QUrl> opened;
};

} // namespace pinloft::test
