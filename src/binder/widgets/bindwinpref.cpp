/*
 * Builds the binder settings dialog in code and carries a BinderPrefForm into and out of its
 * controls. The constructor makes three tab pages and a row of buttons; fill() writes a form to
 * the controls and read() collects a new one from them, so nothing is stored here. The caller
 * fills the dialog, runs it, and looks at pReturn before it reads. The button for the defaults
 * makes the same round trip while the dialog stays open. The colour swatch keeps its value in a
 * plain field, which fill() and read() use directly.
 */
#include "binder/widgets/bindwinpref.h"

#include "common/cautiondlg.h"
#include "common/conversions.h"
#include "common/userinteraction.h"
#include "common/widgets/formbuilder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pinloft {

ColourSwatch::ColourSwatch(QWidget *parent) : QWidget(parent)
{
    setFixedSize(25, 18);
    setCursor(Qt::PointingHandCursor);
}

void ColourSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // One pixel is left on each side for the frame: of the 25 x 18 swatch, 23 x 16 show the
    // colour.
    p.fillRect(rect().adjusted(1, 1, -1, -1), gClrItoC(Clr));
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    // The click counts on release and only inside the swatch, so a press can still be dropped by
    // dragging off it.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    qint64 colour = Clr;
    // The chooser works on a copy, and Clr takes it over only on a true result. The mask keeps the
    // 0xRRGGBB part: 0xFF336699 would become 0x336699.
    if (gColorPaletteDlg(window(), colour, Caption, false))
        Clr = colour & 0xFFFFFF;
    update();
}

namespace {

// The order of the rows matters: fill() and read() exchange row numbers, not texts, so a row put
// in between changes the meaning of the numbers in a form.
QComboBox *popup(QWidget *parent, const char *name, const QStringList &rows)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(rows);
    return box;
}

} // namespace

BindWinPref::BindWinPref(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BindWinPref"));
    setWindowTitle(QStringLiteral("バインダの設定"));
    setWindowModality(Qt::WindowModal);
    // With CustomizeWindowHint the title bar gets only what is named here, a title and no close
    // button. Escape still rejects the dialog, and pReturn then stays false.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabPanel1"));
    m_tabs->addTab(makeShowTab(), QStringLiteral("表示"));
    m_tabs->addTab(makePrintTab(), QStringLiteral("印刷/PDF"));
    m_tabs->addTab(makeHtmlTab(), QStringLiteral("HTML"));
    m_tabs->setCurrentIndex(0);

    m_defaults = new QPushButton(QStringLiteral("初期設定に合わせる"), this);
    m_defaults->setObjectName(QStringLiteral("PushButton3"));
    // Push buttons in a QDialog are auto-default at first and would take Return while they have
    // the focus. Switching that off here and on the other side buttons leaves Return to 保存.
    m_defaults->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("PushButton1"));
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(QStringLiteral("保存"), this);
    m_save->setObjectName(QStringLiteral("PushButton2"));
    m_save->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_defaults);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    connect(m_defaults, &QPushButton::clicked, this, &BindWinPref::SetDefault1);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        pReturn = false;
        reject();
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        pReturn = true;
        accept();
    });
    resize(360, 260);
}

QWidget *BindWinPref::makeShowTab()
{
    auto *tab = new QWidget;
    m_prefix = new QLineEdit(tab);
    m_prefix->setObjectName(QStringLiteral("EditField1"));
    // The prefix is a single character; a longer text given by fill() is cut to its first one.
    m_prefix->setMaxLength(1);
    m_prefix->setFixedWidth(40);
    m_font = new QLineEdit(tab);
    m_font->setObjectName(QStringLiteral("TextField1"));
    // The name changes only through the font chooser or fill(), never by typing.
    m_font->setReadOnly(true);
    m_chooseFont = new QPushButton(QStringLiteral("設定..."), tab);
    m_chooseFont->setObjectName(QStringLiteral("BevelButton1"));
    m_chooseFont->setAutoDefault(false);
    connect(m_chooseFont, &QPushButton::clicked, this, &BindWinPref::BevelButton1_Action);
    QStringList sizes;
    // The rows follow kBinderFontSizes, so fontSizeRow is an index into that table and not a point
    // size.
    for (qint64 size : kBinderFontSizes)
        sizes << QString::number(size);
    m_size = popup(tab, "PopupMenu4", sizes);
    m_colour = new ColourSwatch(tab);
    m_colour->setObjectName(QStringLiteral("Canvas1"));

    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_font, 1);
    fontRow->addWidget(m_chooseFont);
    auto *form = new QFormLayout(tab);
    form->addRow(QStringLiteral("非表示とする書類の先頭文字"), m_prefix);
    form->addRow(labelField(new QLabel(QStringLiteral("フォント名"), tab), m_font), fontRow);
    form->addRow(QStringLiteral("フォントサイズ"), m_size);
    form->addRow(QStringLiteral("背景色"), m_colour);
    return tab;
}

QWidget *BindWinPref::makePrintTab()
{
    auto *tab = new QWidget;
    auto *group = new QGroupBox(QStringLiteral("ヘッダ・フッタ"), tab);
    group->setObjectName(QStringLiteral("GroupBox10"));
    m_headName = popup(group, "PopupMenu6", {QStringLiteral("なし"), QStringLiteral("ファイル名")});
    m_headDate = popup(group, "PopupMenu7", {QStringLiteral("なし"), QStringLiteral("日付"), QStringLiteral("日付＋時刻")});
    auto *help = new QLabel(QStringLiteral("開始ページが5なら、$5 と記述します。\n- $5 -　のような書き方もできます。"), group);
    help->setObjectName(QStringLiteral("StaticText5"));
    m_headPage = popup(group, "PopupMenu8", {QStringLiteral("なし"), QStringLiteral("ページ")});
    m_footer = new QLineEdit(group);
    m_footer->setObjectName(QStringLiteral("EditField11"));

    auto *heads = new QHBoxLayout;
    heads->addWidget(m_headName);
    heads->addWidget(m_headDate);
    heads->addStretch();
    auto *inner = new QVBoxLayout(group);
    inner->addLayout(heads);
    inner->addWidget(help);
    auto *page = new QHBoxLayout;
    page->addWidget(m_headPage);
    page->addStretch();
    inner->addLayout(page);
    inner->addWidget(m_footer);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    layout->addStretch();
    return tab;
}

QWidget *BindWinPref::makeHtmlTab()
{
    auto *tab = new QWidget;
    auto *group = new QGroupBox(QStringLiteral("出力形式"), tab);
    group->setObjectName(QStringLiteral("GroupBox1"));
    m_modeGroup = new QButtonGroup(this);
    auto *inner = new QVBoxLayout(group);
    const QString captions[] = {QStringLiteral("各書類の設定に従う"), QStringLiteral("先頭書類の設定に従う"), QStringLiteral("PDF")};
    for (int i = 0; i < 3; ++i) {
        m_modes[i] = new QRadioButton(captions[i], group);
        m_modes[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        // The button's id equals the form's mode: RadioButton1 has 0, RadioButton3 has 2.
        m_modeGroup->addButton(m_modes[i], i);
        inner->addWidget(m_modes[i]);
    }
    // One button is checked from the start, so read() finds a choice even before the first fill().
    m_modes[0]->setChecked(true);
    m_title = new QCheckBox(QStringLiteral("フォルダ名をタイトルにする"), tab);
    m_title->setObjectName(QStringLiteral("CheckBox2"));
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    layout->addWidget(m_title);
    layout->addStretch();
    return tab;
}

void BindWinPref::fill(const BinderPrefForm &form)
{
    m_prefix->setText(form.prefix);
    m_font->setText(form.fontName);
    m_size->setCurrentIndex(int(form.fontSizeRow));
    m_colour->Clr = form.colour;
    m_colour->Caption = QStringLiteral("ウィンドウの背景色を指定して下さい。");
    // Clr is a plain field without a setter, so the swatch has to be told to repaint.
    m_colour->update();
    m_headName->setCurrentIndex(int(form.headName));
    m_headDate->setCurrentIndex(int(form.headDate));
    m_headPage->setCurrentIndex(int(form.headPage));
    m_footer->setText(form.footer);
    // The mode is an array index here, hence the clamp: -1 checks the first button and 7 the
    // third, and read() then returns 0 or 2. Checking one button unchecks the others.
    m_modes[std::clamp<qint64>(form.mode, 0, 2)]->setChecked(true);
    m_title->setChecked(form.title);
}

BinderPrefForm BindWinPref::read() const
{
    BinderPrefForm form;
    form.prefix = m_prefix->text();
    form.fontName = m_font->text();
    form.fontSizeRow = m_size->currentIndex();
    form.colour = m_colour->Clr;
    form.headName = m_headName->currentIndex();
    form.headDate = m_headDate->currentIndex();
    form.headPage = m_headPage->currentIndex();
    form.footer = m_footer->text();
    // Tested from the last button down; 0 is the answer when neither of the other two is checked.
    form.mode = m_modes[2]->isChecked() ? 2 : m_modes[1]->isChecked() ? 1 : 0;
    form.title = m_title->isChecked();
    return form;
}

void BindWinPref::SetDefault1()
{
    // Starting from the current controls keeps the user's unsaved entries in the fields that the
    // defaults don't touch. The qualified name picks the free function; unqualified, the name
    // would find this method. The result is only shown, so キャンセル still discards it.
    BinderPrefForm form = read();
    pinloft::SetDefault1(form);
    fill(form);
}

void BindWinPref::BevelButton1_Action()
{
    std::optional<QString> chosen;
    {
        // The inner block ends the disabler's life as soon as the chooser has returned.
        AppMenuDisabler modal;
        chosen = gUi().chooseFont(m_font->text(), this);
    }
    // No value means that no font was chosen, and the old name stays.
    if (chosen)
        m_font->setText(*chosen);
}

} // namespace pinloft
