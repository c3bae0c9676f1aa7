/*
 * Shows a picture at half size and writes a rectangle of it to an image file. The owner sets pPic
 * first and then calls InitApp, which sizes the preview and makes the whole picture the default
 * rectangle. SaveFile cuts the part through exportPart, asks for a path, picks the format from its
 * ending, encodes in memory and only then writes the file.
 */
#include "common/widgets/previewgdlg.h"

#include "common/cautiondlg.h"
#include "common/dialogfields/dialogfields.h"
#include "common/userinteraction.h"
#include "common/widgets/formbuilder.h"
#include "platform/durablefile.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace pinloft {

namespace {

// Stretches the picture over its own rectangle, so the scale comes solely from the size InitApp
// gives the widget.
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
    // A reference to the dialog's pPic, not a copy: a picture assigned after construction is what
    // gets painted.
    const QImage &m_picture;
};

} // namespace

PreviewGDlg::PreviewGDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PreviewGDlg"));
    setWindowTitle(QStringLiteral("画像書き出し"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *row = new QHBoxLayout(this);
    // Ties the window to the layout's size hint, so it grows and shrinks with the preview.
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->setContentsMargins(15, 15, 20, 15);
    row->setSpacing(20);
    Canvas1 = new Preview(pPic, this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    // Holds only until InitApp sets the size from the picture.
    Canvas1->setFixedSize(205, 270);
    row->addWidget(Canvas1, 0, Qt::AlignTop);
    FormBuilder b(this);
    auto *fields = new QGridLayout;
    // Builds one row of the grid, a caption and its field, and returns the field for the member
    // that exportPart reads.
    const auto corner = [&](int line, const char *label, const char *field, const QString &caption) {
        QLabel *named = b.label(label, caption);
        fields->addWidget(named, line, 0);
        QLineEdit *edit = b.field(field);
        labelField(named, edit);
        edit->setFixedWidth(60);
        fields->addWidget(edit, line, 1);
        return edit;
    };
    EditField1 = corner(0, "StaticText1", "EditField1", QStringLiteral("始点x"));
    EditField2 = corner(1, "StaticText2", "EditField2", QStringLiteral("始点y"));
    EditField3 = corner(2, "StaticText3", "EditField3", QStringLiteral("終点x"));
    EditField4 = corner(3, "StaticText4", "EditField4", QStringLiteral("終点y"));
    auto *side = new QVBoxLayout;
    side->addLayout(fields);
    side->addStretch(1);
    auto *cancel = b.button("PushButton1", QStringLiteral("キャンセル"));
    auto *save = b.button("PushButton2", QStringLiteral("書き出し..."));
    save->setDefault(true);
    save->setAutoDefault(true);
    side->addWidget(cancel);
    side->addSpacing(12);
    side->addWidget(save);
    row->addLayout(side);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // SaveFile returns no result, so the dialog also ends after a cancelled file choice or a
    // reported failure.
    connect(save, &QPushButton::clicked, this, [this] {
        SaveFile();
        accept();
    });
}

void PreviewGDlg::InitApp()
{
    const int W = pPic.width();
    const int H = pPic.height();
    // Half size, rounded down: a width of 411 gives 205.
    const int w = int(std::trunc(W / 2.0));
    const int h = int(std::trunc(H / 2.0));
    // The window follows the preview: the fields and buttons keep to its right.
    Canvas1->setFixedSize(w, h);
    // Applies the new preview size to the window now rather than at the next layout event.
    layout()->activate();
    EditField1->setText(QStringLiteral("0"));
    EditField2->setText(QStringLiteral("0"));
    // The end point is exclusive: 0 to W covers all W columns.
    EditField3->setText(QString::number(W));
    EditField4->setText(QString::number(H));
}

QImage PreviewGDlg::exportPart() const
{
    // The end fields hold a point, not a size: a start of 10 and an end of 110 give a width of
    // 100. The sides are tested before they are multiplied, and the limit of 67108864 pixels at 4
    // bytes each is the 256 MB: 8192 x 8192 just passes, 10000 x 7000 does not.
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
    // A new QImage holds undefined pixels; white is what shows where the picture is transparent or
    // the rectangle reaches past it.
    part.fill(Qt::white);
    QPainter p(&part);
    p.drawImage(QPoint(0, 0), pPic, QRect(int(x1), int(y1), int(w), int(h)));
    return part;
}

void PreviewGDlg::SaveFile()
{
    // Cut before the file is asked for, so an unusable rectangle is reported without a prompt.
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
    // Lower case is for the comparison only; the name keeps the user's spelling.
    const QString lower = file.toLower();
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        format = "jpg";
    else if (lower.endsWith(QLatin1String(".tif")) || lower.endsWith(QLatin1String(".tiff")))
        format = "tiff";
    else if (lower.endsWith(QLatin1String(".bmp")))
        format = "bmp";
    else if (!lower.endsWith(QLatin1String(".png"))) {
        // Any other ending is kept and extended: "board" becomes "board.png", "a.gif" becomes
        // "a.gif.png".
        file += QStringLiteral(".png");
        format = "png";
    } else {
        format = "png";
    }
    // Encoded in memory first: the TIFF writer seeks back to fill in its directory.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If the encoding fails, writeFile is not called and the chosen file stays untouched.
    const bool written = QImageWriter(&buffer, format).write(part) && durable::writeFile(file, bytes);
    if (!written)
        gCautionDlg1(this, QStringLiteral("画像を書き出せませんでした。"), file);
}

} // namespace pinloft
