#include "common/widgets/previewgdlg.h"

#include "common/cautiondlg.h"
#include "common/dialogfields.h"
#include "common/userinteraction.h"
#include "common/widgets/formbuilder.h"

#include <QImageWriter>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>

#include <cmath>

namespace pinloft {

namespace {

class Preview : public QWidget
{
public:
    Preview(const QImage &picture, QWidget *parent) : QWidget(parent), m_picture(picture) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_picture);
    }

private:
    const QImage &m_picture;
};

} // namespace

PreviewGDlg::PreviewGDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PreviewGDlg"));
    setWindowTitle(QStringLiteral("画像書き出し"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(350, 305);
    Canvas1 = new Preview(pPic, this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(15, 15, 205, 270);
    FormBuilder b(this);
    b.label("StaticText1", {245, 16, 40, 20}, QStringLiteral("始点x"));
    EditField1 = b.field("EditField1", {285, 15, 45, 22});
    b.label("StaticText2", {245, 44, 40, 20}, QStringLiteral("始点y"));
    EditField2 = b.field("EditField2", {285, 43, 45, 22});
    b.label("StaticText3", {245, 72, 40, 20}, QStringLiteral("終点x"));
    EditField3 = b.field("EditField3", {285, 71, 45, 22});
    b.label("StaticText4", {245, 100, 40, 20}, QStringLiteral("終点y"));
    EditField4 = b.field("EditField4", {285, 99, 45, 22});
    auto *cancel = b.button("PushButton1", {248, 225, 82, 24}, QStringLiteral("キャンセル"));
    auto *save = b.button("PushButton2", {248, 265, 82, 24}, QStringLiteral("書き出し..."));
    save->setDefault(true);
    save->setAutoDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] {
        SaveFile();
        accept();
    });
}

void PreviewGDlg::InitApp()
{
    const int W = pPic.width();
    const int H = pPic.height();
    const int w = int(std::trunc(W / 2.0));
    const int h = int(std::trunc(H / 2.0));
    int height = this->height();
    if (height < h + 10)
        height = h + 35;
    setFixedSize(w + 145, height);
    // The controls on the right and the buttons at the bottom keep their distance to the edges.
    const int dx = width() - 350;
    const int dy = height - 305;
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == Canvas1)
            continue;
        const bool bottom = child->objectName().startsWith(QLatin1String("PushButton"));
        child->move(child->x() + dx, child->y() + (bottom ? dy : 0));
    }
    Canvas1->setGeometry(15, 15, w, h);
    EditField1->setText(QStringLiteral("0"));
    EditField2->setText(QStringLiteral("0"));
    EditField3->setText(QString::number(W));
    EditField4->setText(QString::number(H));
}

QImage PreviewGDlg::exportPart() const
{
    const qint64 x1 = leadingNumber(EditField1->text());
    const qint64 y1 = leadingNumber(EditField2->text());
    const qint64 w = leadingNumber(EditField3->text()) - x1;
    const qint64 h = leadingNumber(EditField4->text()) - y1;
    // A picture beyond 32767 pixels a side or 256 MB is refused like one of no size.
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || w * h > (qint64(64) << 20))
        return {};
    QImage part(int(w), int(h), QImage::Format_ARGB32);
    if (part.isNull())
        return {};
    part.fill(Qt::white);
    QPainter p(&part);
    p.drawImage(QPoint(0, 0), pPic, QRect(int(x1), int(y1), int(w), int(h)));
    return part;
}

void PreviewGDlg::SaveFile()
{
    const QImage part = exportPart();
    if (part.isNull()) {
        gCautionDlg1(this, QStringLiteral("出力画像が生成できませんでした。"), QString());
        return;
    }
    FileRequest request;
    request.mode = FileRequest::Mode::SaveFile;
    request.parent = this;
    request.nameFilters = {QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)"),
                           QStringLiteral("TIFF (*.tif *.tiff)"), QStringLiteral("BMP (*.bmp)")};
    std::optional<QString> path;
    {
        AppMenuDisabler modal;
        path = gUi().chooseFile(request);
    }
    if (!path)
        return;
    QString file = *path;
    QByteArray format;
    const QString lower = file.toLower();
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        format = "jpg";
    else if (lower.endsWith(QLatin1String(".tif")) || lower.endsWith(QLatin1String(".tiff")))
        format = "tiff";
    else if (lower.endsWith(QLatin1String(".bmp")))
        format = "bmp";
    else if (!lower.endsWith(QLatin1String(".png"))) {
        file += QStringLiteral(".png");
        format = "png";
    } else {
        format = "png";
    }
    QSaveFile out(file);
    bool written = out.open(QIODevice::WriteOnly);
    if (written) {
        QImageWriter writer(&out, format);
        written = writer.write(part) && out.commit();
    }
    if (!written)
        gCautionDlg1(this, QStringLiteral("画像を書き出せませんでした。"), file);
}

} // namespace pinloft
