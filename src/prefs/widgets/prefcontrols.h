#pragma once
// Makers of the preferences window's controls: each control gets its name, by which the
// window's fields and logic know it.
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
class PopupColorChip;

namespace prefui {

QCheckBox *check(QWidget *parent, const char *name, const QString &caption);
QRadioButton *radio(QWidget *parent, const char *name, const QString &caption);
QComboBox *popup(QWidget *parent, const char *name, const QStringList &rows);
NumTextField *number(QWidget *parent, const char *name);
QLineEdit *text(QWidget *parent, const char *name, bool readOnly = false);
ClrCanvas *swatch(QWidget *parent, const char *name);
PopupColorChip *chips(QWidget *parent, const char *name);
QPushButton *button(QWidget *parent, const char *name, const QString &caption);
QLabel *label(QWidget *parent, const QString &caption);
QGroupBox *group(QWidget *parent, const char *name, const QString &caption);
// The header and footer of printed pages as a group box laid out like a page: the file-name
// popup at its upper left, the date popup at its upper right, below them the optional note,
// and at its lower centre the third choice with its text field.
struct HeaderFooterNames {
    const char *box;
    const char *fileName;
    const char *date;
    const char *third;
    QString thirdRow;
    const char *field;
};
QGroupBox *headerFooter(QWidget *tab, const HeaderFooterNames &names, QWidget *note = nullptr);

// A tab's "初期値に戻す" button, at the bottom right of the tab.
void addResetButton(QWidget *tab, const char *name);

// The rows of the font-size popups and the encoding popups ("-" rows are separators).
QStringList fontSizeRows();
QStringList encodingRows();

} // namespace prefui

// The pages, in the order of the page panel.
QWidget *buildGeneralPage(QWidget *parent);
QWidget *buildWindowPage(QWidget *parent);
QWidget *buildDocumentPage(QWidget *parent);
QWidget *buildBinderPage(QWidget *parent);
QWidget *buildOtherPage(QWidget *parent);
QWidget *buildOwnerPage(QWidget *parent);

// The tabs of the document page.
QWidget *buildDocGeneralTab(QWidget *parent);
QWidget *buildObjectTab(QWidget *parent);
QWidget *buildGridTab(QWidget *parent);
QWidget *buildColourTab(QWidget *parent);
QWidget *buildPaperTab(QWidget *parent);
QWidget *buildPrintTab(QWidget *parent);
QWidget *buildHtmlTab(QWidget *parent);
QWidget *buildTextTab(QWidget *parent);

} // namespace pinloft
