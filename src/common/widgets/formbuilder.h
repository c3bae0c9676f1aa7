#pragma once
// Builds a dialog's controls from its form: each control by kind, object name (the name the
// dialog's fields use), place and caption.
#include <QRect>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace pinloft {

class ClrCanvas;
class NumTextField;

class FormBuilder
{
public:
    explicit FormBuilder(QWidget *parent) : m_parent(parent) {}
    // Controls go into this widget from now on (a tab page); positions stay window positions
    // less the offset.
    void into(QWidget *parent, QPoint offset = {});

    QLabel *label(const char *name, QRect r, const QString &text);
    QCheckBox *check(const char *name, QRect r, const QString &text);
    QRadioButton *radio(const char *name, QRect r, const QString &text);
    QComboBox *popup(const char *name, QRect r, const QStringList &rows);
    QLineEdit *field(const char *name, QRect r);
    NumTextField *number(const char *name, QRect r, bool signedNumber = false);
    QPushButton *button(const char *name, QRect r, const QString &text);
    QGroupBox *group(const char *name, QRect r, const QString &text);
    ClrCanvas *swatch(const char *name, QRect r);
    QWidget *separator(const char *name, QRect r);

private:
    template <typename W>
    W *place(W *w, const char *name, QRect r);
    QWidget *m_parent;
    QPoint m_offset;
};

} // namespace pinloft
