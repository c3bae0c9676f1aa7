// The picture export from the board's command through its dialog to the files it writes.
#include "panefixture.h"

#include "common/docprefs.h"
#include "common/widgets/previewgdlg.h"
#include "common/widgets/widgetuserinteraction.h"

#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace pinloft::test {
namespace {

// Scripted questions, but the real export dialog.
class RealExportDialog : public ScriptedUserInteraction
{
public:
    // Only this call goes to the real widgets; every other question stays with the scripted base,
    // so file names still come from fileAnswers and cautions are still recorded.
    void runPictureExport(const QImage &picture, QObject *parent) override
    {
        WidgetUserInteraction().runPictureExport(picture, parent);
    }
};

class PictureExport : public BoardPaneTest
{
protected:
    void SetUp() override
    {
        BoardPaneTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the failure has to
        // be asked for here before the pane is used.
        if (HasFatalFailure())
            return;
        auto service = std::make_unique<RealExportDialog>();
        // The raw pointer is taken before the move empties service; it now points at the new
        // service instead of the one the base SetUp installed.
        ui = service.get();
        setUserInteraction(std::move(service));
        auto &pref = pane.board().page().pPref;
        pref[docpref::Paper] = 0;
        pref[docpref::SheetWidth] = 640;
        pref[docpref::SheetHeight] = 480;
        pref[docpref::MinX] = 0;
        pref[docpref::MinY] = 0;
        // Empty text leaves a plain red face over x 100 to 250 and y 100 to 160 of the sheet.
        item(textCard(QString(), 100, 100, 150, 60)).bkclr = 0xFF0000;
        showPane();
    }
};

TEST_F(PictureExport, TheDialogShowsItsPreviewAndWritesEachFormatAtTheChosenSize)
{
    QTemporaryDir dir;
    struct Case {
        const char *file;
        QByteArray format;
        std::optional<QRect> chosen; // none: the fields as the dialog fills them
        QSize written;
    } cases[] = {
        {"whole.png", "png", std::nullopt, QSize(640, 480)},
        {"card.png", "png", QRect(QPoint(100, 100), QPoint(250, 160)), QSize(150, 60)},
        {"part.jpg", "jpeg", QRect(QPoint(90, 95), QPoint(390, 295)), QSize(300, 200)},
        {"part.tiff", "tiff", QRect(QPoint(100, 100), QPoint(150, 110)), QSize(50, 10)},
        {"part.bmp", "bmp", QRect(QPoint(0, 0), QPoint(320, 480)), QSize(320, 480)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        ui->fileAnswers = {path};
        QSize preview;
        // Queued before the command because the modal dialog blocks it: the timer fires inside the
        // dialog's own event loop.
        QTimer::singleShot(0, &pane, [&] {
            auto *dialog = qobject_cast<PreviewGDlg *>(QApplication::activeModalWidget());
            if (!dialog) {
                // Closing any other modal window lets the blocked command return; preview then
                // stays unset and the size check below fails instead of the test hanging.
                if (QWidget *other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            preview = dialog->Canvas1->size();
            if (c.chosen) {
                dialog->EditField1->setText(QString::number(c.chosen->left()));
                dialog->EditField2->setText(QString::number(c.chosen->top()));
                // Right and bottom are far edges, not the last pixel: 100 to 250 is written 150
                // wide, where QRect::width() would give 151.
                dialog->EditField3->setText(QString::number(c.chosen->right()));
                dialog->EditField4->setText(QString::number(c.chosen->bottom()));
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("PushButton2")), Qt::LeftButton);
        });
        pane.board().ActionMenuBoard(QStringLiteral("FileExportPic"));
        EXPECT_EQ(preview, QSize(320, 240)); // the sheet at half size
        EXPECT_TRUE(ui->cautions.isEmpty());
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), c.format);
        const QImage written = reader.read();
        EXPECT_EQ(written.size(), c.written);
        // Only card.png qualifies. Its pixel (75, 50) is sheet point (175, 150), inside the red
        // card, and PNG is lossless, so the colour can be compared exactly.
        if (c.format == "png" && c.chosen)
            EXPECT_EQ(written.pixelColor(75, 50), QColor(Qt::red)); // the card's face
    }
    // Exporting leaves the document unmarked as changed, even after all the rows.
    EXPECT_FALSE(pane.board().pChanged());
}

} // namespace
} // namespace pinloft::test
