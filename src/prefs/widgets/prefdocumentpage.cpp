// Page 3, "書類": the defaults of new documents on eight tabs; here the tab panel and its
// first three tabs (general, object, grid).
#include "prefs/widgets/prefcontrols.h"

#include "common/widgets/formbuilder.h"
#include "common/widgets/numtextfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pinloft {

using namespace prefui;

namespace {

// A caption over a pair of numeric fields (width and height, or x and y).
void addPair(QGridLayout *grid, int row, QGroupBox *parent, const QString &caption, const char *left, const char *right)
{
    // The caption spans both columns and the fields go into the row below, so one pair takes two
    // grid rows. Callers therefore pass rows 0, 2 and 4 and put the next control in row 6.
    grid->addWidget(label(parent, caption), row, 0, 1, 2);
    // One caption over two fields ("大きさ　幅　　高さ", or just "幅　　高さ" under the box's
    // title): each field is heard by its row and its own word.
    const QStringList words = caption.split(QChar(0x3000), Qt::SkipEmptyParts);
    const QString rowName = words.size() > 2 ? words.first() : parent->title();
    QWidget *first = number(parent, left);
    QWidget *second = number(parent, right);
    // Counting from the end finds the two field words with or without a row word in front. value()
    // yields an empty string where an index is out of range, so a shorter caption does no harm to
    // the lookup.
    first->setAccessibleName(rowName + u' ' + words.value(words.size() - 2));
    second->setAccessibleName(rowName + u' ' + words.value(words.size() - 1));
    grid->addWidget(first, row + 1, 0);
    grid->addWidget(second, row + 1, 1);
}

} // namespace

QWidget *buildDocumentPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 12, 6, 0);
    auto *tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("TabPanel1"));
    // Eight captions side by side in the window's width, none hidden behind scroll arrows.
    QFont captions = tabs->tabBar()->font();
    // Scales the current font instead of setting a fixed size, so the captions follow the style:
    // 10 points become 9.
    captions.setPointSizeF(captions.pointSizeF() * 0.9);
    tabs->tabBar()->setFont(captions);
    // The order of these calls fixes the tab indexes, 0 for the general tab up to 7 for text.
    // PrefDlg::focusProblem() selects a tab by such an index, so the numbers that
    // CheckPrefValues() reports must agree with this order.
    tabs->addTab(buildDocGeneralTab(tabs), QStringLiteral("全般"));
    tabs->addTab(buildObjectTab(tabs), QStringLiteral("オブジェクト"));
    tabs->addTab(buildGridTab(tabs), QStringLiteral("グリッド"));
    tabs->addTab(buildColourTab(tabs), QStringLiteral("カラー"));
    tabs->addTab(buildPaperTab(tabs), QStringLiteral("用紙設定"));
    tabs->addTab(buildPrintTab(tabs), QStringLiteral("印刷/PDF"));
    tabs->addTab(buildHtmlTab(tabs), QStringLiteral("HTML"));
    tabs->addTab(buildTextTab(tabs), QStringLiteral("テキスト入出力"));
    tabs->setCurrentIndex(0);
    layout->addWidget(tabs);
    return page;
}

QWidget *buildDocGeneralTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);

    QGroupBox *size = group(tab, "GroupBox5", QStringLiteral("書類サイズ"));
    auto *sizeRows = new QGridLayout(size);
    // The three radio buttons exclude one another because they share the group box as parent; Qt
    // groups them by parent, not by layout.
    sizeRows->addWidget(radio(size, "RadioButton1", QStringLiteral("用紙設定を優先する")), 0, 0);
    sizeRows->addWidget(radio(size, "RadioButton2", QStringLiteral("ユーザ定義")), 1, 0);
    // Offers the same five papers, in the same order, that buildPaperTab() lists with their sizes.
    // It shares row 1 with the user-defined choice it belongs to.
    sizeRows->addWidget(popup(size, "PopupMenu5",
                              {QStringLiteral("A4"), QStringLiteral("B5"), QStringLiteral("ユーザ設定１"),
                               QStringLiteral("ユーザ設定２"), QStringLiteral("ユーザ設定３")}),
                        1, 1, Qt::AlignLeft);
    sizeRows->addWidget(radio(size, "RadioButton19", QStringLiteral("不定サイズ")), 2, 0);
    sizeRows->setColumnStretch(1, 1);
    layout->addWidget(size);

    auto *fonts = new QGridLayout;
    // Read-only, so the user changes the name through BevelButton1: PrefDlg::buttonClicked()
    // answers it with chooseFont() for this very field name.
    QLineEdit *font = text(tab, "TextField1", true);
    fonts->addWidget(labelField(label(tab, QStringLiteral("フォント名")), font), 0, 0);
    font->setMinimumWidth(220);
    fonts->addWidget(font, 0, 1);
    fonts->addWidget(button(tab, "BevelButton1", QStringLiteral("設定...")), 0, 2);
    fonts->addWidget(label(tab, QStringLiteral("フォントサイズ")), 1, 0);
    fonts->addWidget(popup(tab, "PopupMenu4", fontSizeRows()), 1, 1, Qt::AlignLeft);
    fonts->addWidget(check(tab, "CheckBox6", QStringLiteral("スタイルテキスト")), 2, 1);
    // Column 3 holds nothing and takes the spare width, which keeps the controls together at the
    // left.
    fonts->setColumnStretch(3, 1);
    layout->addLayout(fonts);
    // This tab has no reset button, so it adds the closing stretch itself; on the object and grid
    // tabs addResetButton() does that.
    layout->addStretch();
    return tab;
}

QWidget *buildObjectTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    auto *boxes = new QHBoxLayout;

    QGroupBox *item = group(tab, "GroupBox4", QStringLiteral("新規作成アイテム"));
    auto *itemGrid = new QGridLayout(item);
    addPair(itemGrid, 0, item, QStringLiteral("大きさ　幅　　　　高さ"), "EditField12", "EditField13");
    addPair(itemGrid, 2, item, QStringLiteral("初期位置　ｘ　　　　ｙ"), "EditField14", "EditField15");
    addPair(itemGrid, 4, item, QStringLiteral("増分値　　ｘ　　　　ｙ"), "EditField18", "EditField19");
    // Row 6 is the first free one after three pairs of two rows each.
    itemGrid->addWidget(check(item, "CheckBox1", QStringLiteral("外形線を表示する")), 6, 0, 1, 2);
    boxes->addWidget(item);

    QGroupBox *minimum = group(tab, "GroupBox6", QStringLiteral("最小サイズ"));
    auto *minimumGrid = new QGridLayout(minimum);
    addPair(minimumGrid, 0, minimum, QStringLiteral("幅　　　　高さ"), "EditField16", "EditField17");
    // The empty row under the pair takes up any spare height, so caption and fields stay together.
    minimumGrid->setRowStretch(2, 1);
    boxes->addWidget(minimum, 0, Qt::AlignTop);
    boxes->addStretch();
    layout->addLayout(boxes);
    // The name matters: PrefDlg::buttonClicked() has no branch for it and passes it on to
    // PushResetButton(), which receives it to tell the reset buttons apart.
    addResetButton(tab, "PushButton1");
    return tab;
}

QWidget *buildGridTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    auto *boxes = new QHBoxLayout;

    QGroupBox *use = group(tab, "GroupBox8", QStringLiteral("使用状態"));
    auto *useRows = new QVBoxLayout(use);
    // Parented to the group box, these three form an exclusive set of their own, separate from
    // radio buttons elsewhere on the page.
    useRows->addWidget(radio(use, "RadioButton7", QStringLiteral("図形を奇数、アイテムを偶数")));
    useRows->addWidget(radio(use, "RadioButton8", QStringLiteral("アイテムを奇数、図形を偶数")));
    useRows->addWidget(radio(use, "RadioButton9", QStringLiteral("アイテムと図形を区別しない")));
    boxes->addWidget(use, 0, Qt::AlignTop);

    auto *right = new QVBoxLayout;
    QGroupBox *pitch = group(tab, "GroupBox9", QStringLiteral("ピッチ（吸着）"));
    auto *pitchGrid = new QGridLayout(pitch);
    addPair(pitchGrid, 0, pitch, QStringLiteral("ｘ　　　　　ｙ"), "EditField20", "EditField21");
    // The pair above fills rows 0 and 1, so the check box starts at row 2 and spans both columns.
    pitchGrid->addWidget(check(pitch, "CheckBox10", QStringLiteral("オープン時に表示する")), 2, 0, 1, 2);
    right->addWidget(pitch);

    QGroupBox *multiplier = group(tab, "GroupBox10", QStringLiteral("ピッチ表示の倍率"));
    auto *multiplierGrid = new QGridLayout(multiplier);
    // One list serves both popups. A row's index is not its multiplier: "5" is row 4, "10" is row
    // 5 and "20" is row 6.
    const QStringList multipliers = {QStringLiteral("1"), QStringLiteral("2"),  QStringLiteral("3"), QStringLiteral("4"),
                                     QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20")};
    // Laid out by hand in the shape of addPair(), which makes numeric fields and so can't be used
    // for two popups.
    multiplierGrid->addWidget(label(multiplier, QStringLiteral("ｘ　　　　　ｙ")), 0, 0, 1, 2);
    multiplierGrid->addWidget(popup(multiplier, "PopupMenu6", multipliers), 1, 0);
    multiplierGrid->addWidget(popup(multiplier, "PopupMenu7", multipliers), 1, 1);
    right->addWidget(multiplier);
    boxes->addLayout(right);
    boxes->addStretch();
    layout->addLayout(boxes);
    addResetButton(tab, "PushButton2");
    return tab;
}

} // namespace pinloft
