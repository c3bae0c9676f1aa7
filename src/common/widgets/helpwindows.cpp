/*
 * Shows two information windows built from plain labels. The key help takes its two columns from
 * boardKeyHelp, so it follows the key table, and it is shared through instance until it closes and
 * deletes itself. The about panel leaves two labels empty for its opener to fill, and a click on
 * it closes it.
 */
#include "common/widgets/helpwindows.h"

#include "common/boardkeys.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>

namespace pinloft {

namespace {

// Callers choose only the horizontal alignment; the text is always set at the top, which keeps
// labels side by side level on their first line.
QLabel *label(QWidget *parent, const char *name, int pixelSize, Qt::Alignment alignment, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    l->setFont(font);
    l->setAlignment(alignment | Qt::AlignTop);
    return l;
}

// The first setColor covers all colour groups, so the disabled shade has to be set after it. For
// (0, 51, 102) a factor of 160 gives about (0, 82, 163); black stays black.
void colour(QLabel *l, QColor c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.lighter(160));
    l->setPalette(p);
}

} // namespace

// The two columns are separate labels, so line n here belongs to line n of rightColumn only while
// both lists have the same length and the labels share one font size.
QString HelpWin::leftColumn()
{
    return boardKeyHelp().keys.join(QLatin1Char('\n'));
}

QString HelpWin::rightColumn()
{
    return boardKeyHelp().actions.join(QLatin1Char('\n'));
}

HelpWin::HelpWin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpWin"));
    setWindowTitle(QStringLiteral("キーアサインについて"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing deletes the window, by Escape as well, since QDialog's done honours this attribute.
    // The pointer in instance then becomes null, and the next call makes a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    // Escape closes it as a dialog; Ctrl+W as any window.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this, this, &QWidget::close);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 191));
    setPalette(p);
    StaticText1 = label(this, "StaticText1", 12, Qt::AlignHCenter,
                        QStringLiteral("ショートカット以外のキー入力操作は以下の通りです。"));
    StaticText3 = label(this, "StaticText3", 10, Qt::AlignLeft, leftColumn());
    StaticText8 = label(this, "StaticText8", 10, Qt::AlignLeft, rightColumn());
    auto *column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(20, 6, 20, 10);
    column->addWidget(StaticText1);
    column->addSpacing(14);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(0);
    StaticText3->setMinimumWidth(105);
    StaticText8->setMinimumWidth(210);
    columns->addWidget(StaticText3);
    columns->addWidget(StaticText8);
    columns->addStretch(1);
    column->addLayout(columns);
    // The window colour is fixed to pale yellow, so the text is fixed too; a light text colour
    // from the desktop's palette would hardly be readable on it.
    for (QLabel *l : {StaticText1, StaticText3, StaticText8})
        colour(l, Qt::black);
}

HelpWin *HelpWin::instance(QWidget *parent)
{
    // QPointer clears itself when the window is deleted, whether by closing or along with its
    // parent. While a window is open, the parent argument has no effect.
    static QPointer<HelpWin> open;
    if (!open) {
        open = new HelpWin(parent);
        open->show();
    }
    return open;
}

AboutPanel::AboutPanel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutPanel"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    StaticText3 = label(this, "StaticText3", 32, Qt::AlignHCenter, QStringLiteral("Pinloft II"));
    colour(StaticText3, QColor(0, 0, 255));
    Label1 = label(this, "Label1", 10, Qt::AlignHCenter, QStringLiteral("Universal Application"));
    QFont italic = Label1->font();
    italic.setItalic(true);
    Label1->setFont(italic);
    colour(Label1, QColor(0, 51, 102));
    // Disabling the label makes it use the lighter shade that colour set for the disabled group.
    Label1->setEnabled(false);
    StaticText1 = label(this, "StaticText1", 12, Qt::AlignHCenter, {});
    colour(StaticText1, QColor(0, 51, 102));
    StaticText2 = label(this, "StaticText2", 10, Qt::AlignHCenter, {});
    colour(StaticText2, QColor(51, 0, 0));
    auto *column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(40, 18, 40, 10);
    column->addWidget(StaticText3);
    column->addWidget(Label1);
    column->addSpacing(18);
    column->addWidget(StaticText1);
    column->addSpacing(22);
    // Reserves room for several lines of text, so the panel keeps its shape even while this label
    // is empty.
    StaticText2->setMinimumSize(340, 110);
    column->addWidget(StaticText2);
    // Presses on a label go through to the panel, so that mousePressEvent sees clicks on the text
    // as well as on the margins.
    for (QLabel *l : {StaticText1, StaticText2, StaticText3, Label1})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// done ends a running exec with Accepted; the button and the position of the click do not matter.
void AboutPanel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    hide();
    done(Accepted);
}

} // namespace pinloft
