// Page 4, "バインダ": the values every binder starts with, on three tabs.
#include "prefs/widgets/prefcontrols.h"

#include "common/widgets/clrcanvas.h"
#include "common/widgets/formbuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pinloft {

using namespace prefui;

namespace {

// Builds the tab whose four values SetDefault7 restores: EditField22, TextField2, PopupMenu9 and
// Canvas9. A control added here needs its name in that list too, or the reset will pass over it.
QWidget *binderGeneralTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    auto *grid = new QGridLayout;
    QLineEdit *prefix = text(tab, "EditField22");
    grid->addWidget(labelField(label(tab, QStringLiteral("非表示とする書類の先頭文字")), prefix), 0, 0);
    // The prefix is a single character; QLineEdit cuts longer text to this length. CheckPrefValues
    // refuses an empty one.
    prefix->setMaxLength(1);
    prefix->setFixedWidth(40);
    grid->addWidget(prefix, 0, 1, Qt::AlignLeft);
    QLineEdit *font = text(tab, "TextField2", true);
    grid->addWidget(labelField(label(tab, QStringLiteral("フォント名")), font), 1, 0);
    font->setMinimumWidth(220);
    grid->addWidget(font, 1, 1);
    grid->addWidget(button(tab, "BevelButton2", QStringLiteral("設定...")), 1, 2);
    grid->addWidget(label(tab, QStringLiteral("フォントサイズ")), 2, 0);
    grid->addWidget(popup(tab, "PopupMenu9", fontSizeRows()), 2, 1, Qt::AlignLeft);
    grid->addWidget(label(tab, QStringLiteral("背景色")), 3, 0);
    grid->addWidget(swatch(tab, "Canvas9"), 3, 1, Qt::AlignLeft);
    // Column 3 holds nothing and takes the spare width, which keeps the captions and controls
    // together on the left.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    addResetButton(tab, "PushButton7");
    return tab;
}

// PushButton8 leads to SetDefault8, which covers the three popups and EditField24 named in the
// call below.
QWidget *binderPrintTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    QLabel *help = label(tab, QStringLiteral("開始ページが5なら、$5 と記述します。\n- $5 -　のような書き方もできます。"));
    QFont small = help->font();
    // The help text is scaled from the label's own font, so a 12 point font gives 10 points.
    small.setPointSizeF(small.pointSizeF() * 10 / 12);
    help->setFont(small);
    QGroupBox *page = headerFooter(tab, {"GroupBox12", "PopupMenu13", "PopupMenu14", "PopupMenu15",
                                         QStringLiteral("ページ"), "EditField24"},
                                   help);
    layout->addWidget(page);
    addResetButton(tab, "PushButton8");
    return tab;
}

// The three radio buttons share the group box as parent, which by Qt's default makes them
// exclusive on screen; radioGroups() lists the same three for the stored values.
QWidget *binderHtmlTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    QGroupBox *form = group(tab, "GroupBox14", QStringLiteral("出力形式"));
    auto *rows = new QVBoxLayout(form);
    rows->addWidget(radio(form, "RadioButton12", QStringLiteral("各書類の設定に従う")));
    rows->addWidget(radio(form, "RadioButton13", QStringLiteral("先頭書類の設定に従う")));
    rows->addWidget(radio(form, "RadioButton14", QStringLiteral("PDF")));
    layout->addWidget(form);
    layout->addWidget(check(tab, "CheckBox25", QStringLiteral("フォルダ名をタイトルにする")));
    addResetButton(tab, "PushButton10");
    return tab;
}

} // namespace

QWidget *buildBinderPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 0);
    auto *tabs = new QTabWidget(page);
    // CheckPrefValues reports a problem by this panel name and a tab index, so the name must
    // match.
    tabs->setObjectName(QStringLiteral("TabPanel2"));
    // This tab has to stay first: an empty EditField22 is reported as tab 0 of TabPanel2.
    tabs->addTab(binderGeneralTab(tabs), QStringLiteral("全般"));
    tabs->addTab(binderPrintTab(tabs), QStringLiteral("印刷/PDF"));
    tabs->addTab(binderHtmlTab(tabs), QStringLiteral("HTML"));
    layout->addWidget(tabs);
    return page;
}

} // namespace pinloft
