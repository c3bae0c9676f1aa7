#pragma once
// Builds a dialog's controls from its form: each control by kind, object name (the name the
// dialog's fields use) and caption. The dialog places them in its layouts; the helpers below
// make the rows its forms are made of.
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace pinloft {

class ClrCanvas;
class NumTextField;

class FormBuilder
{
public:
    explicit FormBuilder(QWidget *parent) : m_parent(parent) {}
    // Controls are made within this widget from now on (a tab or stacked page).
    void into(QWidget *parent) { m_parent = parent; }

    QLabel *label(const char *name, const QString &text);
    QCheckBox *check(const char *name, const QString &text);
    QRadioButton *radio(const char *name, const QString &text);
    QComboBox *popup(const char *name, const QStringList &rows);
    QLineEdit *field(const char *name);
    // A numeric field sized for its digits (and a minus where signedNumber).
    NumTextField *number(const char *name, bool signedNumber = false);
    QPushButton *button(const char *name, const QString &text);
    QGroupBox *group(const char *name, const QString &text);
    ClrCanvas *swatch(const char *name);
    QWidget *separator(const char *name);

private:
    template <typename W>
    W *named(W *w, const char *name);
    QWidget *m_parent;
};

// A row of widgets and stretches (a null widget stands for a stretch).
QHBoxLayout *formRow(std::initializer_list<QWidget *> widgets);
// The closing row of a dialog: optional widgets at the left, then the buttons at the right,
// the last one the default button.
QHBoxLayout *buttonRow(std::initializer_list<QWidget *> left, std::initializer_list<QPushButton *> buttons);
// A dialog's outer column; the window takes the size its contents ask for and keeps it.
QVBoxLayout *fixedColumn(QWidget *dialog);
// The frame choice of the card dialogs: "枠線の表示" with あり and なし in a row.
struct FrameChoice
{
    QGroupBox *box;
    QRadioButton *on;
    QRadioButton *off;
};
FrameChoice frameChoice(FormBuilder &b);
// A label right-aligned before its field.
QLabel *rightAligned(QLabel *label);
// Screen readers hear a field by its label: a label's buddy within the same parent takes the
// label's text as its name, and follows it when the text changes.
QLabel *labelField(QLabel *label, QWidget *field);
// The same by the object names of each label and its field within window.
void labelFields(QWidget &window, std::initializer_list<std::pair<const char *, const char *>> labelsAndFields);

} // namespace pinloft
