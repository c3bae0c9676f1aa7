/*
 * Edits a figure's settings directly in a fields object that the caller owns. User actions go
 * through handle, which reads the widgets into the fields, runs a FigurePref_ function on them and
 * shows the result. The two swatches paint straight from the same object, so they are repainted
 * separately after a colour choice. run wraps this in a modal session, and the caller reads the
 * outcome from the fields afterwards.
 */
#include "common/widgets/figureprefdlg.h"

#include "common/userinteraction.h"
#include "common/widgets/clrcanvas.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/numtextfield.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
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
    // Keeps a reference to the fields, not a copy, so each repaint shows the current colours; the
    // fields must outlive the swatch.
    FigureSwatch(const FigurePrefDlgFields &d, bool fill, QWidget *parent) : QWidget(parent), m_d(d), m_fill(fill)
    {
        setFocusPolicy(Qt::NoFocus);
    }
    // Run on mouse release; while it is empty, clicks do nothing.
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // drawRect with a one-pixel pen covers one column and row more than the rectangle's size.
        // At 37 by 22 pixels r is 36 by 21, which puts the right and bottom lines on the last
        // visible pixels.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        if (m_fill && !m_d.filled()) {
            p.setPen(QColor(128, 128, 128));
            p.drawRect(r);
            return;
        }
        const qint64 colour = m_fill ? m_d.pColorF : m_d.pColorL;
        p.setPen(Qt::black);
        // A negative value has no colour to convert, so the cross replaces the fill; the black
        // outline is drawn afterwards in both cases.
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
        // An ignored press passes on to the parent, and the release then does not come here.
        // Accepting it is what brings the matching release to this swatch.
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

// Builds the form with some labels and popups empty; their contents come from the fields in the
// closing showFields. The fields are held by reference and must outlive the dialog.
FigurePrefDlg::FigurePrefDlg(FigurePrefDlgFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("FigurePrefDlg"));
    setWindowTitle(QStringLiteral("図形の設定"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this);
    auto *column = fixedColumn(this);
    column->addWidget(b.label("StaticText1", {}));
    auto *group = b.popup("PopupMenu3", {});
    column->addLayout(formRow({b.label("StaticText10", QStringLiteral("グループ :")), group, nullptr}));
    auto *ends = new QGridLayout;
    ends->addWidget(rightAligned(b.label("StaticText2", QStringLiteral("始点座標x :"))), 0, 0);
    auto *x1 = b.number("EditField1", true);
    ends->addWidget(x1, 0, 1);
    ends->addWidget(rightAligned(b.label("StaticText3", QStringLiteral("始点座標y :"))), 0, 2);
    auto *y1 = b.number("EditField2", true);
    ends->addWidget(y1, 0, 3);
    ends->addWidget(rightAligned(b.label("StaticText4", {})), 1, 0);
    auto *x2 = b.number("EditField3", true);
    ends->addWidget(x2, 1, 1);
    ends->addWidget(rightAligned(b.label("StaticText5", {})), 1, 2);
    auto *y2 = b.number("EditField4", true);
    ends->addWidget(y2, 1, 3);
    ends->setColumnStretch(4, 1);
    labelFields(*this, {{"StaticText2", "EditField1"}, {"StaticText3", "EditField2"}, {"StaticText4", "EditField3"},
                        {"StaticText5", "EditField4"}});
    column->addLayout(ends);
    auto *lines = new QGridLayout;
    lines->addWidget(rightAligned(b.label("StaticText6", QStringLiteral("線種 :"))), 0, 0);
    auto *kind = b.popup("PopupMenu1", figureKindRows());
    lines->addWidget(kind, 0, 1);
    lines->addWidget(rightAligned(b.label("StaticText7", QStringLiteral("線の色 :"))), 0, 2, 2, 1);
    auto *line = new FigureSwatch(m_d, false, this);
    line->setObjectName(QStringLiteral("Canvas1"));
    line->setFixedSize(37, 22);
    lines->addWidget(line, 0, 3, 2, 1);
    lines->addWidget(rightAligned(b.label("StaticText8", QStringLiteral("線の太さ :"))), 1, 0);
    auto *pen = b.popup("PopupMenu2", {});
    lines->addWidget(pen, 1, 1);
    lines->setColumnStretch(4, 1);
    column->addLayout(lines);
    auto *fill = new FigureSwatch(m_d, true, this);
    fill->setObjectName(QStringLiteral("Canvas2"));
    fill->setFixedSize(37, 22);
    column->addLayout(formRow({b.label("StaticText9", QStringLiteral("塗りつぶしの色：")), fill, nullptr}));
    auto *cancel = b.button("PushButton1", QStringLiteral("キャンセル"));
    auto *set = b.button("PushButton2", QStringLiteral("設定"));
    column->addSpacing(6);
    column->addLayout(buttonRow({}, {cancel, set}));
    // Tab goes through the coordinates, then the line popups, and reaches the group popup last
    // although it stands at the top. Seven widgets make six links, from x1 to y1 up to pen to
    // group.
    QWidget *order[] = {x1, y1, x2, y2, kind, pen, group};
    for (int i = 0; i + 1 < 7; ++i)
        setTabOrder(order[i], order[i + 1]);

    // activated fires for the user's choice only, not for setCurrentIndex, so showing the fields
    // cannot start a handler again. The group popup has no handler; its row is picked up by the
    // next pull.
    connect(kind, &QComboBox::activated, this, [this](int row) { handle([row](FigurePrefDlgFields &d) { FigurePref_PopupMenu1(d, row); }); });
    connect(pen, &QComboBox::activated, this, [this](int row) { handle([row](FigurePrefDlgFields &d) { FigurePref_PopupMenu2(d, row); }); });
    // showFields looks for ClrCanvas widgets and passes a FigureSwatch by, hence the explicit
    // update after the handler.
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
        // handle returns nothing, so the answer leaves the handler through the captured string. An
        // empty refusal closes the dialog; otherwise the text is shown and the dialog stays open
        // with its entries.
        handle([&refusal](FigurePrefDlgFields &d) { refusal = FigurePref_PushButton2(d); });
        if (refusal.isEmpty()) {
            done(Accepted);
            return;
        }
        // Declared before the box, so it lasts until the box has been closed and destroyed.
        AppMenuDisabler modal;
        QMessageBox box(QMessageBox::Warning, windowTitle(), refusal, QMessageBox::Ok, this);
        box.exec();
    });
    connect(cancel, &QPushButton::clicked, this, &FigurePrefDlg::reject);
    showFields(this, m_d.f);
}

// The pull must come first: without it the handler would work on old values, and the show after it
// would overwrite what the user has just typed.
template <typename Handler>
void FigurePrefDlg::handle(Handler &&handler)
{
    pullFields(this, m_d.f);
    handler(m_d);
    showFields(this, m_d.f);
}

// The cancel button and Escape both end here. The widgets are not pulled, but changes that earlier
// handlers made to the fields are not undone, so the caller has to look at pReturn.
void FigurePrefDlg::reject()
{
    m_d.pReturn = false;
    done(Rejected);
}

// Blocks until the dialog closes. Window modality needs a parent to block; without one the whole
// application is blocked instead.
void FigurePrefDlg::run(FigurePrefDlgFields &fields, QWidget *parent)
{
    FigurePrefDlg dialog(fields, parent);
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Cleared before the dialog opens, so that a value left from an earlier run cannot pass for an
    // acceptance.
    fields.pReturn = false;
    dialog.exec();
}

} // namespace pinloft
