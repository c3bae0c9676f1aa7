#pragma once
// The binder settings dialog: hiding prefix, caption font and size and background on "表示",
// print header and page-number template on "印刷/PDF", export form and title on "HTML". It
// shows and gives back a BinderPrefForm; what 保存 stores is the model's.
#include "binder/binderprefform.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace pinloft {

// A colour swatch: a black frame around the colour; a click opens the colour chooser.
class ColourSwatch : public QWidget
{
public:
    explicit ColourSwatch(QWidget *parent = nullptr);
    qint64 Clr = 0;       // 0xRRGGBB
    QString Caption = QStringLiteral("色を指定して下さい。");

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class BindWinPref : public QDialog
{
public:
    explicit BindWinPref(QWidget *parent = nullptr);

    bool pReturn = false; // left with 保存

    void fill(const BinderPrefForm &form);
    BinderPrefForm read() const;
    // "初期設定に合わせる": the "表示" and "HTML" controls from the application's settings.
    void SetDefault1();
    // "設定...": the font chooser for the caption font.
    void BevelButton1_Action();

    QTabWidget *TabPanel1() const { return m_tabs; }
    QLineEdit *EditField1() const { return m_prefix; }
    QLineEdit *TextField1() const { return m_font; }
    QPushButton *BevelButton1() const { return m_chooseFont; }
    QComboBox *PopupMenu4() const { return m_size; }
    ColourSwatch *Canvas1() const { return m_colour; }
    QComboBox *PopupMenu6() const { return m_headName; }
    QComboBox *PopupMenu7() const { return m_headDate; }
    QComboBox *PopupMenu8() const { return m_headPage; }
    QLineEdit *EditField11() const { return m_footer; }
    QRadioButton *RadioButton1() const { return m_modes[0]; }
    QRadioButton *RadioButton2() const { return m_modes[1]; }
    QRadioButton *RadioButton3() const { return m_modes[2]; }
    QCheckBox *CheckBox2() const { return m_title; }
    QPushButton *PushButton1() const { return m_cancel; }
    QPushButton *PushButton2() const { return m_save; }
    QPushButton *PushButton3() const { return m_defaults; }

private:
    QWidget *makeShowTab();
    QWidget *makePrintTab();
    QWidget *makeHtmlTab();

    QTabWidget *m_tabs;
    QLineEdit *m_prefix = nullptr;
    QLineEdit *m_font = nullptr;
    QPushButton *m_chooseFont = nullptr;
    QComboBox *m_size = nullptr;
    ColourSwatch *m_colour = nullptr;
    QComboBox *m_headName = nullptr;
    QComboBox *m_headDate = nullptr;
    QComboBox *m_headPage = nullptr;
    QLineEdit *m_footer = nullptr;
    QRadioButton *m_modes[3] = {};
    QButtonGroup *m_modeGroup = nullptr;
    QCheckBox *m_title = nullptr;
    QPushButton *m_cancel;
    QPushButton *m_save;
    QPushButton *m_defaults;
};

} // namespace pinloft
