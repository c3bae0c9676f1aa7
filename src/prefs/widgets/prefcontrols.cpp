/*
 * Small factory functions create the controls of the preferences pages, so that a page builder can
 * nest a finished control straight into an addWidget call. The ones that take a name pass through
 * named(), and PrefDlg::connectControls() later reads that object name to tell its handlers which
 * control acted; label() sets none. headerFooter() and addResetButton() join these makers into
 * larger pieces, while the two row lists are input for popup(). Each control belongs to the Qt
 * parent it is given, so callers have nothing to delete.
 */
#include "prefs/widgets/prefcontrols.h"

#include "common/widgets/clrcanvas.h"
#include "common/widgets/numtextfield.h"
#include "common/widgets/popupcolorchip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pinloft::prefui {

namespace {

// Returns the pointer with its own type, so a maker can create, name and return a control in one
// expression.
template <typename Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

QCheckBox *check(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QCheckBox(caption, parent), name);
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QRadioButton(caption, parent), name);
}

QComboBox *popup(QWidget *parent, const char *name, const QStringList &rows)
{
    auto *box = named(new QComboBox(parent), name);
    for (const QString &row : rows) {
        // A separator is a row of the combo box too and takes up an index. In encodingRows() the
        // separators are rows 1 and 5, so "Shift-JIS" is row 2 and "JIS" row 6.
        if (row == u"-")
            box->insertSeparator(box->count());
        else
            box->addItem(row);
    }
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

NumTextField *number(QWidget *parent, const char *name)
{
    auto *field = named(new NumTextField(parent), name);
    field->setFixedWidth(70);
    field->setAlignment(Qt::AlignRight);
    return field;
}

QLineEdit *text(QWidget *parent, const char *name, bool readOnly)
{
    auto *field = named(new QLineEdit(parent), name);
    field->setReadOnly(readOnly);
    return field;
}

ClrCanvas *swatch(QWidget *parent, const char *name)
{
    return named(new ClrCanvas(parent), name);
}

PopupColorChip *chips(QWidget *parent, const char *name)
{
    auto *popup = named(new PopupColorChip(parent), name);
    popup->setMinimumWidth(110);
    return popup;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = named(new QPushButton(caption, parent), name);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and one with the focus
    // would take over the Enter key. With this off, Enter stays with the button made default
    // explicitly.
    b->setAutoDefault(false);
    return b;
}

QLabel *label(QWidget *parent, const QString &caption)
{
    return new QLabel(caption, parent);
}

QGroupBox *group(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QGroupBox(caption, parent), name);
}

QGroupBox *headerFooter(QWidget *tab, const HeaderFooterNames &names, QWidget *note)
{
    QGroupBox *page = group(tab, names.box, QStringLiteral("ヘッダ・フッタ"));
    auto *grid = new QGridLayout(page);
    const QString none = QStringLiteral("なし");
    grid->addWidget(popup(page, names.fileName, {none, QStringLiteral("ファイル名")}), 0, 0, Qt::AlignLeft);
    grid->addWidget(popup(page, names.date, {none, QStringLiteral("日付"), QStringLiteral("日付＋時刻")}), 0, 2,
                    Qt::AlignRight);
    if (note) {
        note->setParent(page);
        grid->addWidget(note, 1, 1, Qt::AlignHCenter);
    } else {
        // Without a note the empty row keeps some height, so the third choice still sits apart
        // from the upper popups.
        grid->setRowMinimumHeight(1, 40);
    }
    grid->addWidget(popup(page, names.third, {none, names.thirdRow}), 2, 1, Qt::AlignHCenter);
    grid->addWidget(text(page, names.field), 3, 1);
    // Equal stretch keeps the middle column centred although the two outer popups differ in width.
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    return page;
}

void addResetButton(QWidget *tab, const char *name)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button(tab, name, QStringLiteral("初期値に戻す")));
    // The tab must already have its box layout and its content: the stretch and the row go to the
    // end of that layout, and the stretch pushes the button to the bottom.
    if (auto *layout = qobject_cast<QBoxLayout *>(tab->layout())) {
        layout->addStretch();
        layout->addLayout(row);
    }
}

QStringList fontSizeRows()
{
    return {QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
            QStringLiteral("18"), QStringLiteral("24"), QStringLiteral("36"), QStringLiteral("48")};
}

QStringList encodingRows()
{
    return {QStringLiteral("デフォルト"), QStringLiteral("-"),   QStringLiteral("Shift-JIS"), QStringLiteral("UTF-8"),
            QStringLiteral("UTF-16"),     QStringLiteral("-"),   QStringLiteral("JIS"),       QStringLiteral("EUC")};
}

} // namespace pinloft::prefui
