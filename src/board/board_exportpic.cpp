// "画像として書き出し...": the picture export dialog over a private copy of the board's picture.
#include "board/board.h"
#include "board/boardshell.h"

#include "common/cautiondlg.h"
#include "common/userinteraction.h"

#include <QPainter>

namespace pinloft {

void Board::GenPreviewGDlg()
{
    const QImage &source = page.pOffScr;
    QImage copy;
    if (!source.isNull())
        copy = QImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (copy.isNull()) {
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("プレビュー画面が生成できませんでした。"), QString());
        return;
    }
    copy.fill(Qt::white);
    {
        QPainter painter(&copy);
        painter.drawImage(0, 0, source);
    }
    AppMenuDisabler modal;
    gUi().runPictureExport(copy, m_view.shell().dialogParent());
}

} // namespace pinloft
