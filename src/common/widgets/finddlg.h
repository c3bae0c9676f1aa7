#pragma once
// FindDlg ("検索"): the text to find on the board. "検索" can be pressed only while the text holds
// at least one search word.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pinloft {

class FindDlg : public QDialog
{
    Q_OBJECT
public:
    explicit FindDlg(QWidget *parent = nullptr);

    bool pReturn = false;
    QString pFtxt;

    QLineEdit *EditField1;
    QPushButton *PushButton1;
    QPushButton *PushButton2;

    // Whether a text can be searched for: it splits into at least one word.
    static bool searchable(const QString &text);
};

// EncSetDlg ("エンコーディングを指定"): one popup of encodings (or of whatever rows its caller
// puts there) and "実行".
class EncSetDlg : public QDialog
{
    Q_OBJECT
public:
    explicit EncSetDlg(QWidget *parent = nullptr);
    bool pReturn = false;
    QComboBox *PopupMenu1;
};

} // namespace pinloft
