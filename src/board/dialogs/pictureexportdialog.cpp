// "画像として書き出し...": the picture export dialog over a private copy of the board's picture.
#include "board/dialogs/boarddialogs.h"
#include "board/boardshell.h"
#include "board/boardview.h"

#include "common/cautiondlg.h"
#include "common/userinteraction.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "document/page/page.h"

#include <utility>

namespace pinloft {

namespace {

// A picture of a sheet larger than this is not made (gigabytes for one picture); the page
// picture of the HTML export keeps to the same bounds.
bool pictureTooLarge(const QSize &size)
{
    return size.width() > 32767 || size.height() > 32767
           || qint64(size.width()) * size.height() > qint64(16384) * 16384;
}

} // namespace

void BoardDialogs::InitOffScr()
{
    page().pOffScr = QImage();
    const DrawDoc doc = drawDocOf(page(), KeptDrawing::Used);
    const QSize canvas = m_view.canvasRect().size();
    if (pictureTooLarge(offScrSize(doc.settings, canvas)))
        return;
    QImage picture = pinloft::InitOffScr(doc.settings, canvas);
    if (picture.isNull())
        return;
    const QPoint scroll = doc.settings.unbounded ? m_view.scrollPosition() : QPoint();
    DrawCanvas999(doc, picture, page().pGrid, scroll.x(), scroll.y());
    page().pOffScr = std::move(picture);
}

void BoardDialogs::GenPreviewGDlg()
{
    // The canvas keeps a picture of what is in view only, so the document's picture is drawn
    // for the command: the whole sheet, or the part in view of a sheet of unbounded size.
    InitOffScr();
    // The dialog works on its own copy. The document does not keep the picture, as nothing
    // would keep it current.
    const QImage copy = std::exchange(page().pOffScr, QImage());
    if (copy.isNull()) {
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("プレビュー画面が生成できませんでした。"), QString());
        return;
    }
    AppMenuDisabler modal;
    gUi().runPictureExport(copy, m_view.shell().dialogParent());
}

} // namespace pinloft
