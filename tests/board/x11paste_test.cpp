// Pictures pasted from another program on X11: their bytes come in while the window answers.
// Runs on a display of its own with Qt's X11 platform (support/on_own_display.sh); skipped on
// any other platform.
#include "boardfixture.h"
#include "support/xclipboardowner.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <QtTest/QTest>

#include <atomic>

namespace pinloft::test {
namespace {

class X11PasteTest : public BoardTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "not on X11";
        BoardTest::SetUp();
        newDocument();
    }

    static QByteArray png()
    {
        QImage image(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xff, (x * y) & 0xff, (x ^ y) * 3 & 0xff));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

// The last increment comes only once the window's thread has run its events: a paste that
// received it on that thread would wait for it in vain.
TEST_F(X11PasteTest, APictureComesInIncrementsWhileTheWindowAnswersAndBecomesOneCard)
{
    const QByteArray file = png();
    std::atomic<bool> windowRan = false;
    const XClipboardOwner owner(qgetenv("DISPLAY"), OwnerAnswer::Increments, file, [&] { return windowRan.load(); });
    const qint64 before = board.page().pCIcnt;
    QTimer::singleShot(0, [&] { windowRan = true; });
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.page().pCIcnt > before; }, 15000));
    EXPECT_TRUE(ui->cautions.isEmpty()) << ui->cautions.value(0).message.toStdString();
    ASSERT_EQ(board.page().pCIcnt, before + 1);
    const ItemRecord &card = board.page().pCItem[before + 1];
    EXPECT_EQ(card.kind, QStringLiteral("pict"));
    ASSERT_TRUE(card.pict());
    EXPECT_TRUE(card.pict()->bytes() == file);
    EXPECT_EQ(card.w, 160);
    EXPECT_TRUE(board.page().pUndo);
}

// A picture not handed over whole makes no card and is said.
TEST_F(X11PasteTest, APictureNotHandedOverMakesNoCardAndIsSaid)
{
    struct Case {
        const char *name;
        OwnerAnswer answer;
        QString explanation;
    };
    const Case cases[] = {
        {"owner gone midway", OwnerAnswer::DiesMidway, QStringLiteral("画像をコピーしたプログラムが、画像を渡し終える前に終了しました。")},
        {"refused", OwnerAnswer::Refuses, QStringLiteral("画像が大きすぎるか、読み込めない形式です。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui->cautions.clear();
        const qint64 before = board.page().pCIcnt;
        {
            const XClipboardOwner owner(qgetenv("DISPLAY"), c.answer, png());
            ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !ui->cautions.isEmpty(); }, 15000));
        }
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].explanation.toStdString(), c.explanation.toStdString());
        EXPECT_EQ(board.page().pCIcnt, before);
    }
}

} // namespace
} // namespace pinloft::test
