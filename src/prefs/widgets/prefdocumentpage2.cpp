// Tabs 4 to 6 of the document page: colours, paper sizes, print header and footer.
#include "prefs/widgets/prefcontrols.h"

#include "common/widgets/clrcanvas.h"
#include "common/widgets/numtextfield.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pinloft {

using namespace prefui;

namespace {

// One colour row: caption, swatch and, where there is one, the "follow" check box.
void addColourRow(QGridLayout *grid, int row, QWidget *parent, const QString &caption, const char *canvas,
                  const char *box = nullptr, const QString &boxCaption = QString())
{
    grid->addWidget(label(parent, caption), row, 0);
    grid->addWidget(swatch(parent, canvas), row, 1);
    // Without a box name the third column stays empty, as for the window's own colour, which has
    // nothing to follow.
    if (box)
        grid->addWidget(check(parent, box, boxCaption), row, 2);
}

} // namespace

QWidget *buildColourTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    auto *top = new QHBoxLayout;
    // Shared by the five item rows below. The document's row has its own caption, since it follows
    // the window's colour and not the document's.
    const QString follow = QStringLiteral("書類の背景色に合わせる");

    QGroupBox *background = group(tab, "GroupBox1", QStringLiteral("背景色"));
    auto *backgroundGrid = new QGridLayout(background);
    addColourRow(backgroundGrid, 0, background, QStringLiteral("ウィンドウ"), "Canvas1");
    addColourRow(backgroundGrid, 1, background, QStringLiteral("書類"), "Canvas2", "CheckBox2",
                 QStringLiteral("ウィンドウ背景色に合わせる"));
    // Columns 0 to 2 hold the caption, swatch and check box; the empty fourth takes the spare
    // width, so the rows stay packed at the left.
    backgroundGrid->setColumnStretch(3, 1);
    // The stretch factors, 1 here and 0 for the editor box, give the spare width to this box,
    // whose rows are the longer ones.
    top->addWidget(background, 1);

    QGroupBox *editor = group(tab, "GroupBox3", QStringLiteral("編集フィールドの背景色"));
    auto *editorGrid = new QGridLayout(editor);
    addColourRow(editorGrid, 0, editor, QStringLiteral("テキスト"), "Canvas6");
    // This box has one row beside a box with two; the stretched empty row keeps its swatch at the
    // top.
    editorGrid->setRowStretch(1, 1);
    top->addWidget(editor, 0);
    layout->addLayout(top);

    QGroupBox *items = group(tab, "GroupBox2", QStringLiteral("アイテムの背景色"));
    auto *itemGrid = new QGridLayout(items);
    // Swatch and check box numbers don't run in step: Canvas7 goes with CheckBox8 and Canvas8 with
    // CheckBox11. Controls are known by these names, so a new row needs its pair chosen
    // explicitly, not counted on.
    addColourRow(itemGrid, 0, items, QStringLiteral("テキスト"), "Canvas3", "CheckBox3", follow);
    addColourRow(itemGrid, 1, items, QStringLiteral("画像"), "Canvas4", "CheckBox4", follow);
    addColourRow(itemGrid, 2, items, QStringLiteral("リンク"), "Canvas5", "CheckBox5", follow);
    addColourRow(itemGrid, 3, items, QStringLiteral("チャイルド"), "Canvas7", "CheckBox8", follow);
    addColourRow(itemGrid, 4, items, QStringLiteral("バインダ"), "Canvas8", "CheckBox11", follow);
    itemGrid->setColumnStretch(3, 1);
    layout->addWidget(items);
    addResetButton(tab, "PushButton3");
    return tab;
}

QWidget *buildPaperTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(label(tab, QStringLiteral("用紙サイズの定義")));
    auto *grid = new QGridLayout;
    // Starts at column 1 because column 0 holds the paper captions, and takes row 0, so the papers
    // begin at row 1.
    grid->addWidget(label(tab, QStringLiteral("幅　　　　高さ　　（単位：ピクセル）")), 0, 1, 1, 3);
    // Each entry ties a paper to its two fields and becomes one grid row: "A4" is row 1 with
    // EditField2 and EditField3, the last paper is row 5 with EditField10 and EditField11. Another
    // paper needs an entry here and a row in PopupMenu5 of the general tab.
    const struct {
        const char *caption;
        const char *width;
        const char *height;
    } papers[] = {{"A4", "EditField2", "EditField3"},
                  {"B5", "EditField4", "EditField5"},
                  {"ユーザ設定１", "EditField6", "EditField7"},
                  {"ユーザ設定２", "EditField8", "EditField9"},
                  {"ユーザ設定３", "EditField10", "EditField11"}};
    int row = 1;
    for (const auto &paper : papers) {
        // The captions are plain char strings with Japanese text, so they must be decoded as
        // UTF-8; read as Latin-1 they would come out garbled.
        const QString caption = QString::fromUtf8(paper.caption);
        grid->addWidget(label(tab, caption), row, 0);
        // One label for two fields: each is heard by the paper and its side.
        QWidget *width = number(tab, paper.width);
        width->setAccessibleName(caption + QStringLiteral(" 幅"));
        grid->addWidget(width, row, 1);
        QWidget *height = number(tab, paper.height);
        height->setAccessibleName(caption + QStringLiteral(" 高さ"));
        grid->addWidget(height, row, 2);
        ++row;
    }
    grid->setColumnStretch(3, 1);
    auto *indented = new QHBoxLayout;
    // Sets the table in by 20 pixels under its heading, which is in the outer layout and stays at
    // the left edge.
    indented->addSpacing(20);
    indented->addLayout(grid);
    layout->addLayout(indented);
    addResetButton(tab, "PushButton5");
    return tab;
}

QWidget *buildPrintTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    // The braces fill HeaderFooterNames by position: box, file name, date, third choice, its row
    // text, text field. The names are plain strings, so two swapped ones still compile but land on
    // the wrong controls. No note is passed, so headerFooter() reserves the empty 40-pixel row
    // instead.
    QGroupBox *page = headerFooter(tab, {"GroupBox11", "PopupMenu10", "PopupMenu11", "PopupMenu12",
                                         QStringLiteral("文字列"), "EditField23"});
    layout->addWidget(page);
    layout->addWidget(check(tab, "CheckBox7", QStringLiteral("印刷時、背景と枠は印刷しない")));
    // Called after the group and the check box are in place, because it appends its stretch and
    // button below whatever the layout holds at that moment.
    addResetButton(tab, "PushButton6");
    return tab;
}

} // namespace pinloft
