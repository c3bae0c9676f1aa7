#include "common/widgets/figureprefdlg.h"

#include "common/userinteraction.h"
#include "common/widgets/clrcanvas.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/numtextfield.h"

#include <QComboBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace pinloft {

namespace {

// A colour swatch of the dialog: the colour in a black outline; a cross for no fill; a grey
// outline alone where the fill does not apply.
class FigureSwatch : public QWidget
{
public:
    FigureSwatch(const FigurePrefDlgFields &d, bool fill, QWidget *parent) : QWidget(parent), m_d(d), m_fill(fill)
    {
        setFocusPolicy(Qt::NoFocus);
    }
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        if (m_fill && !m_d.filled()) {
            p.setPen(QColor(128, 128, 128));
            p.drawRect(r);
            return;
        }
        const qint64 colour = m_fill ? m_d.pColorF : m_d.pColorL;
        p.setPen(Qt::black);
        if (colour < 0) {
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomLeft());
        } else {
            p.fillRect(rect(), ClrCanvas::ClrItoC(colour));
        }
        p.drawRect(r);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (m_fill && !m_d.filled())
            event->ignore();
        else
            event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (clicked && (!m_fill || m_d.filled()))
            clicked();
    }

private:
    const FigurePrefDlgFields &m_d;
    bool m_fill;
};

} // namespace

FigurePrefDlg::FigurePrefDlg(FigurePrefDlgFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("FigurePrefDlg"));
    setWindowTitle(QStringLiteral("図形の設定"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(370, 283);
    FormBuilder b(this);
    b.label("StaticText1", {25, 15, 200, 20}, {});
    b.label("StaticText10", {20, 40, 65, 20}, QStringLiteral("グループ :"));
    auto *group = b.popup("PopupMenu3", {85, 42, 150, 20}, {});
    b.label("StaticText2", {12, 74, 72, 20}, QStringLiteral("始点座標x :"));
    auto *x1 = b.number("EditField1", {85, 74, 80, 22}, true);
    b.label("StaticText3", {172, 74, 72, 20}, QStringLiteral("始点座標y :"));
    auto *y1 = b.number("EditField2", {245, 74, 80, 22}, true);
    b.label("StaticText4", {12, 108, 72, 20}, {});
    auto *x2 = b.number("EditField3", {85, 108, 80, 22}, true);
    b.label("StaticText5", {172, 108, 72, 20}, {});
    auto *y2 = b.number("EditField4", {245, 108, 80, 22}, true);
    b.label("StaticText6", {20, 142, 55, 20}, QStringLiteral("線種 :"));
    auto *kind = b.popup("PopupMenu1", {80, 144, 120, 20}, figureKindRows());
    b.label("StaticText7", {210, 160, 58, 20}, QStringLiteral("線の色 :"));
    auto *line = new FigureSwatch(m_d, false, this);
    line->setObjectName(QStringLiteral("Canvas1"));
    line->setGeometry(270, 160, 37, 22);
    b.label("StaticText8", {12, 176, 68, 20}, QStringLiteral("線の太さ :"));
    auto *pen = b.popup("PopupMenu2", {80, 178, 120, 20}, {});
    b.label("StaticText9", {12, 210, 108, 20}, QStringLiteral("塗りつぶしの色："));
    auto *fill = new FigureSwatch(m_d, true, this);
    fill->setObjectName(QStringLiteral("Canvas2"));
    fill->setGeometry(122, 210, 37, 22);
    auto *cancel = b.button("PushButton1", {182, 243, 82, 24}, QStringLiteral("キャンセル"));
    auto *set = b.button("PushButton2", {276, 243, 70, 24}, QStringLiteral("設定"));
    set->setDefault(true);
    set->setAutoDefault(true);
    QWidget *order[] = {x1, y1, x2, y2, kind, pen, group};
    for (int i = 0; i + 1 < 7; ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(kind, &QComboBox::activated, this, [this](int row) { handle([row](FigurePrefDlgFields &d) { FigurePref_PopupMenu1(d, row); }); });
    connect(pen, &QComboBox::activated, this, [this](int row) { handle([row](FigurePrefDlgFields &d) { FigurePref_PopupMenu2(d, row); }); });
    line->clicked = [this, line] {
        handle([this](FigurePrefDlgFields &d) { FigurePref_Canvas1(d, this); });
        line->update();
    };
    fill->clicked = [this, fill] {
        handle([this](FigurePrefDlgFields &d) { FigurePref_Canvas2(d, this); });
        fill->update();
    };
    connect(set, &QPushButton::clicked, this, [this] {
        QString refusal;
        handle([&refusal](FigurePrefDlgFields &d) { refusal = FigurePref_PushButton2(d); });
        if (refusal.isEmpty()) {
            done(Accepted);
            return;
        }
        AppMenuDisabler modal;
        QMessageBox box(QMessageBox::Warning, windowTitle(), refusal, QMessageBox::Ok, this);
        box.exec();
    });
    connect(cancel, &QPushButton::clicked, this, &FigurePrefDlg::reject);
    showFields(this, m_d.f);
}

template <typename Handler>
void FigurePrefDlg::handle(Handler &&handler)
{
    pullFields(this, m_d.f);
    handler(m_d);
    showFields(this, m_d.f);
}

void FigurePrefDlg::reject()
{
    m_d.pReturn = false;
    done(Rejected);
}

void FigurePrefDlg::run(FigurePrefDlgFields &fields, QWidget *parent)
{
    FigurePrefDlg dialog(fields, parent);
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    fields.pReturn = false;
    dialog.exec();
}

} // namespace pinloft
