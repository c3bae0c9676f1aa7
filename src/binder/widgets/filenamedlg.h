#pragma once
// The rename sheet of a binder: a document's file name and its Finder comment.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pinloft {

class FileNameDlg : public QDialog
{
public:
    explicit FileNameDlg(QWidget *parent = nullptr);

    bool pReturn = false; // left with "変更"

    QLineEdit *EditField1() const { return m_name; }
    QLabel *StaticText1() const { return m_nameLabel; }
    QPushButton *PushButton1() const { return m_cancel; }
    QPushButton *PushButton2() const { return m_change; }
    QPlainTextEdit *EditField2() const { return m_comment; }
    QLabel *StaticText2() const { return m_commentLabel; }

private:
    QLineEdit *m_name;
    QLabel *m_nameLabel;
    QPushButton *m_cancel;
    QPushButton *m_change;
    QPlainTextEdit *m_comment;
    QLabel *m_commentLabel;
};

} // namespace pinloft
