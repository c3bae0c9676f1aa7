#pragma once
// PreviewGDlg ("画像書き出し"): the board's picture at half size, and the rectangle of it, from
// a start point to an end point, that "書き出し..." writes to a picture file.
#include <QDialog>
#include <QImage>

class QLineEdit;

namespace pinloft {

class PreviewGDlg : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewGDlg(QWidget *parent = nullptr);

    QImage pPic;
    // Sizes the window and the preview to pPic and fills the four fields.
    void InitApp();
    // The part of pPic the fields name, at one picture pixel per pixel; null when it cannot be
    // made (no width or no height).
    QImage exportPart() const;
    void SaveFile();

    QWidget *Canvas1;
    QLineEdit *EditField1, *EditField2, *EditField3, *EditField4;
};

} // namespace pinloft
