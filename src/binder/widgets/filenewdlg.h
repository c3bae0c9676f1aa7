#pragma once
// The new-document sheet of a binder: the new document's file name, and whether it takes the
// application's defaults or the settings of a document of the binder.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pinloft {

class FileNewDlg : public QDialog
{
public:
    explicit FileNewDlg(QWidget *parent = nullptr);

    bool pReturn = false; // left with "作成"

    QLabel *StaticText1() const { return m_nameLabel; }
    QLineEdit *EditField1() const { return m_name; }
    QGroupBox *GroupBox1() const { return m_group; }
    QRadioButton *RadioButton1() const { return m_defaults; }
    QRadioButton *RadioButton2() const { return m_template; }
    QLabel *StaticText2() const { return m_templateLabel; }
    QComboBox *PopupMenu1() const { return m_templates; }
    QPushButton *PushButton1() const { return m_cancel; }
    QPushButton *PushButton2() const { return m_make; }

private:
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QGroupBox *m_group;
    QRadioButton *m_defaults;
    QRadioButton *m_template;
    QLabel *m_templateLabel;
    QComboBox *m_templates;
    QPushButton *m_cancel;
    QPushButton *m_make;
};

} // namespace pinloft
