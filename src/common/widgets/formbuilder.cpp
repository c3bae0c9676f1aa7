#include "common/widgets/formbuilder.h"

#include "common/widgets/clrcanvas.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/numtextfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pinloft {

void FormBuilder::into(QWidget *parent, QPoint offset)
{
    m_parent = parent;
    m_offset = offset;
}

template <typename W>
W *FormBuilder::place(W *w, const char *name, QRect r)
{
    w->setObjectName(QString::fromLatin1(name));
    // Japanese captions need a little more height than the form's 20 points.
    w->setGeometry(r.translated(-m_offset).adjusted(0, -2, 0, 2));
    return w;
}

QLabel *FormBuilder::label(const char *name, QRect r, const QString &text)
{
    return place(new QLabel(text, m_parent), name, r);
}

QCheckBox *FormBuilder::check(const char *name, QRect r, const QString &text)
{
    return place(new QCheckBox(text, m_parent), name, r);
}

QRadioButton *FormBuilder::radio(const char *name, QRect r, const QString &text)
{
    return place(new QRadioButton(text, m_parent), name, r);
}

QComboBox *FormBuilder::popup(const char *name, QRect r, const QStringList &rows)
{
    auto *box = place(new QComboBox(m_parent), name, r);
    fillPopup(box, rows);
    return box;
}

QLineEdit *FormBuilder::field(const char *name, QRect r)
{
    return place(new QLineEdit(m_parent), name, r);
}

NumTextField *FormBuilder::number(const char *name, QRect r, bool signedNumber)
{
    auto *f = place(new NumTextField(m_parent), name, r);
    if (signedNumber)
        f->allowSign();
    return f;
}

QPushButton *FormBuilder::button(const char *name, QRect r, const QString &text)
{
    auto *b = place(new QPushButton(text, m_parent), name, r);
    b->setAutoDefault(false);
    return b;
}

QGroupBox *FormBuilder::group(const char *name, QRect r, const QString &text)
{
    auto *g = place(new QGroupBox(text, m_parent), name, r);
    g->lower();
    return g;
}

ClrCanvas *FormBuilder::swatch(const char *name, QRect r)
{
    auto *c = new ClrCanvas(m_parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(r.translated(-m_offset));
    return c;
}

QWidget *FormBuilder::separator(const char *name, QRect r)
{
    auto *line = new QFrame(m_parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(r.translated(-m_offset));
    return line;
}

} // namespace pinloft
