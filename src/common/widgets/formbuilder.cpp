/*
 * Makes named controls under a current parent and offers the row and column layouts that dialogs
 * place them in. The object name given at creation is the key by which labelFields and the field
 * mirror find a control later. Controls are created first, then arranged, and labels are tied to
 * their fields once both exist.
 */
#include "common/widgets/formbuilder.h"

#include "common/widgets/clrcanvas.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/numtextfield.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pinloft {

template <typename W>
W *FormBuilder::named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel *FormBuilder::label(const char *name, const QString &text)
{
    return named(new QLabel(text, m_parent), name);
}

QCheckBox *FormBuilder::check(const char *name, const QString &text)
{
    return named(new QCheckBox(text, m_parent), name);
}

QRadioButton *FormBuilder::radio(const char *name, const QString &text)
{
    return named(new QRadioButton(text, m_parent), name);
}

// An empty list gives an empty popup, which showFields can fill later from the dialog's fields.
QComboBox *FormBuilder::popup(const char *name, const QStringList &rows)
{
    auto *box = named(new QComboBox(m_parent), name);
    fillPopup(box, rows);
    return box;
}

QLineEdit *FormBuilder::field(const char *name)
{
    return named(new QLineEdit(m_parent), name);
}

NumTextField *FormBuilder::number(const char *name, bool signedNumber)
{
    auto *f = named(new NumTextField(m_parent), name);
    if (signedNumber)
        f->allowSign();
    // Room for the digits the field admits, not more.
    const int digits = signedNumber ? 8 : 7;
    // With a "0" 7 pixels wide, a signed field gets 8 * 7 + 12 = 68 pixels and an unsigned one 61.
    f->setFixedWidth(f->fontMetrics().horizontalAdvance(QLatin1Char('0')) * digits + 12);
    return f;
}

QPushButton *FormBuilder::button(const char *name, const QString &text)
{
    auto *b = named(new QPushButton(text, m_parent), name);
    // Push buttons in a QDialog are auto-default from the start, and a focused one would take
    // Enter from the default button. buttonRow switches this on again for the closing button only.
    b->setAutoDefault(false);
    return b;
}

QGroupBox *FormBuilder::group(const char *name, const QString &text)
{
    return named(new QGroupBox(text, m_parent), name);
}

ClrCanvas *FormBuilder::swatch(const char *name)
{
    auto *c = named(new ClrCanvas(m_parent), name);
    c->setFixedSize(25, 18);
    return c;
}

QWidget *FormBuilder::separator(const char *name)
{
    auto *line = named(new QFrame(m_parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QHBoxLayout *formRow(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets) {
        if (w)
            row->addWidget(w);
        else
            row->addStretch(1);
    }
    return row;
}

QHBoxLayout *buttonRow(std::initializer_list<QWidget *> left, std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : left)
        row->addWidget(w);
    // The stretch takes the spare width, which keeps the left widgets and the buttons apart.
    row->addStretch(1);
    QPushButton *last = nullptr;
    for (QPushButton *b : buttons) {
        // Short captions still get 70 pixels; longer ones keep the width they ask for.
        b->setMinimumWidth(std::max(b->sizeHint().width(), 70));
        row->addWidget(b);
        last = b;
    }
    // With an empty button list there is no default button. Callers therefore put the confirming
    // button last.
    if (last) {
        last->setDefault(true);
        last->setAutoDefault(true);
    }
    return row;
}

QVBoxLayout *fixedColumn(QWidget *dialog)
{
    auto *column = new QVBoxLayout(dialog);
    // The window follows the layout's size hint, so it also adapts when a label's text or a
    // control's visibility changes, and the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(16, 14, 16, 14);
    return column;
}

QLabel *rightAligned(QLabel *label)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *labelField(QLabel *label, QWidget *field)
{
    // A buddy in another parent would not serve as the field's name; the check runs in debug
    // builds only.
    Q_ASSERT(label->parentWidget() == field->parentWidget());
    label->setBuddy(field);
    return label;
}

// Call this after the named controls have been made. Both names of a pair must exist below window,
// on whatever page, and a missing one stops a debug build with the field's name.
void labelFields(QWidget &window, std::initializer_list<std::pair<const char *, const char *>> labelsAndFields)
{
    for (const auto &[label, field] : labelsAndFields) {
        auto *caption = window.findChild<QLabel *>(QLatin1String(label));
        auto *named = window.findChild<QWidget *>(QLatin1String(field));
        Q_ASSERT_X(caption && named, "labelFields", field);
        labelField(caption, named);
    }
}

FrameChoice frameChoice(FormBuilder &b)
{
    FrameChoice choice{b.group("GroupBox1", QStringLiteral("枠線の表示")), b.radio("RadioButton1", QStringLiteral("あり")),
                       b.radio("RadioButton2", QStringLiteral("なし"))};
    // Adding the radio buttons to the box's layout moves them from the builder's parent into the
    // box. Auto-exclusive buttons exclude siblings of the same parent, so this pair stays
    // independent of other radio buttons in the dialog.
    auto *row = new QHBoxLayout(choice.box);
    row->addWidget(choice.on);
    row->addWidget(choice.off);
    return choice;
}

} // namespace pinloft
