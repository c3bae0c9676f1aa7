/*
 * Builds a seven-page settings dialog over a BoardWinPrefFields object that the caller owns, and
 * edits that object in place. The constructor creates the widgets under names such as "EditField1"
 * and fills them with showFields as its last step; pullFields carries their contents back.
 * Controls with side effects go through handle, which pulls, changes the fields and shows them
 * again, so the fields are the working state while the window is open. They may therefore hold
 * edits even after a cancel, and pReturn is what tells the caller of run whether to use them.
 */
#include "common/widgets/boardwinpref.h"

#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "common/userinteraction.h"
#include "common/widgets/clrcanvas.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/numtextfield.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QComboBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace pinloft {

namespace {

// Fetches a popup's choices by the popup's own object name, so each popup below passes the same
// name twice: once for the widget, once for its rows.
QStringList rows(const char *popup)
{
    return boardWinPrefRows(QString::fromLatin1(popup));
}

} // namespace

// Keeps a reference to the fields, not a copy, so they must outlive the dialog. Pages are added in
// tab order, and showPage counts on that order.
BoardWinPref::BoardWinPref(BoardWinPrefFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("BoardWinPref"));
    setWindowTitle(QStringLiteral("書類の設定"));
    // CustomizeWindowHint with only the title hint asks for a title bar without a close button,
    // leaving the buttons and Escape to end the window.
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *column = fixedColumn(this);
    column->setContentsMargins(10, 12, 10, 14);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TabPanel1"));
    // Every page's tab in sight: the window is as wide as its tab row.
    tabs->tabBar()->setUsesScrollButtons(false);
    column->addWidget(tabs);
    FormBuilder b(this);
    // A page: its column, with room at its foot.
    const auto page = [&](const QString &title) {
        auto *w = new QWidget(tabs);
        tabs->addTab(w, title);
        b.into(w);
        auto *c = new QVBoxLayout(w);
        c->setContentsMargins(16, 12, 16, 12);
        return c;
    };
    // A group box with a grid inside.
    const auto groupGrid = [&](const char *name, const QString &title) {
        auto *g = b.group(name, title);
        return std::pair{g, new QGridLayout(g)};
    };
    // A label over two numeric fields, as the object and grid pages show their pairs.
    const auto pair = [&](QGridLayout *grid, int line, QLabel *label, const char *first, const char *second) {
        // A pair takes two grid rows: the label spans both columns in row line, and the fields
        // stand in row line + 1. Callers therefore step by two: pairs at 0, 2 and 4 fill rows 0 to
        // 5, and CheckBox1 follows in row 6.
        grid->addWidget(label, line, 0, 1, 2);
        grid->addWidget(b.number(first), line + 1, 0);
        grid->addWidget(b.number(second), line + 1, 1);
    };

    QVBoxLayout *general = page(QStringLiteral("全般"));
    auto [sizeBox, sizeGrid] = groupGrid("GroupBox5", QStringLiteral("書類サイズ"));
    // Placing the radios in this grid makes them children of the group box, and radio buttons
    // exclude one another among the children of one parent. A radio moved out of the box would no
    // longer be cleared by the other two.
    sizeGrid->addWidget(b.radio("RadioButton1", QStringLiteral("用紙設定を優先する")), 0, 0, 1, 2);
    sizeGrid->addWidget(b.radio("RadioButton2", QStringLiteral("ユーザ定義")), 1, 0);
    sizeGrid->addWidget(b.popup("PopupMenu5", rows("PopupMenu5")), 1, 1);
    sizeGrid->addWidget(b.radio("RadioButton6", QStringLiteral("不定サイズ")), 2, 0);
    general->addLayout(formRow({sizeBox, nullptr}));
    auto *fonts = new QGridLayout;
    QLabel *fontLabel = b.label("StaticText3", QStringLiteral("フォント名"));
    fonts->addWidget(fontLabel, 0, 0);
    auto *fontName = b.field("TextField1");
    labelField(fontLabel, fontName);
    fontName->setReadOnly(true);
    fontName->setMinimumWidth(150);
    fonts->addWidget(fontName, 0, 1);
    auto *fontButton = b.button("BevelButton1", QStringLiteral("設定..."));
    fonts->addWidget(fontButton, 0, 2);
    fonts->addWidget(b.label("StaticText4", QStringLiteral("フォントサイズ")), 1, 0);
    fonts->addWidget(b.popup("PopupMenu4", rows("PopupMenu4")), 1, 1, Qt::AlignLeft);
    fonts->setColumnStretch(3, 1);
    general->addLayout(fonts);
    general->addWidget(b.check("CheckBox6", QStringLiteral("スタイルテキスト")));
    general->addStretch(1);

    QVBoxLayout *objects = page(QStringLiteral("オブジェクト"));
    auto [newBox, newGrid] = groupGrid("GroupBox4", QStringLiteral("新規作成アイテム"));
    // One label serves both fields, so the full-width spaces in its text are what put each caption
    // over its own field; rewording the text shifts them.
    pair(newGrid, 0, b.label("StaticText1", QStringLiteral("大きさ　　幅　　　　高さ")), "EditField1", "EditField2");
    pair(newGrid, 2, b.label("StaticText7", QStringLiteral("初期位置　ｘ　　　　　ｙ")), "EditField3", "EditField4");
    pair(newGrid, 4, b.label("StaticText9", QStringLiteral("増分値　　ｘ　　　　　ｙ")), "EditField7", "EditField8");
    newGrid->addWidget(b.check("CheckBox1", QStringLiteral("外形線を表示する")), 6, 0, 1, 2);
    auto [minBox, minGrid] = groupGrid("GroupBox6", QStringLiteral("最小サイズ"));
    pair(minGrid, 0, b.label("StaticText6", QStringLiteral("幅　　　　高さ")), "EditField5", "EditField6");
    auto *objectRow = formRow({newBox, minBox, nullptr});
    objectRow->setAlignment(minBox, Qt::AlignTop);
    objects->addLayout(objectRow);
    objects->addStretch(1);

    QVBoxLayout *grid = page(QStringLiteral("グリッド"));
    auto [useBox, useGrid] = groupGrid("GroupBox7", QStringLiteral("使用状態"));
    useGrid->addWidget(b.radio("RadioButton3", QStringLiteral("図形を奇数、アイテムを偶数")), 0, 0);
    useGrid->addWidget(b.radio("RadioButton4", QStringLiteral("アイテムを奇数、図形を偶数")), 1, 0);
    useGrid->addWidget(b.radio("RadioButton5", QStringLiteral("アイテムと図形を区別しない")), 2, 0);
    auto *left = new QVBoxLayout;
    left->addWidget(useBox);
    left->addSpacing(8);
    left->addWidget(b.check("CheckBox9", QStringLiteral("オープン時に表示する")));
    left->addStretch(1);
    auto [pitchBox, pitchGrid] = groupGrid("GroupBox8", QStringLiteral("ピッチ（吸着）"));
    pair(pitchGrid, 0, b.label("StaticText10", QStringLiteral("ｘ　　　　ｙ")), "EditField9", "EditField10");
    auto [scaleBox, scaleGrid] = groupGrid("GroupBox9", QStringLiteral("ピッチ表示の倍率"));
    scaleGrid->addWidget(b.label("StaticText11", QStringLiteral("ｘ　　　　ｙ")), 0, 0, 1, 2);
    scaleGrid->addWidget(b.popup("PopupMenu1", rows("PopupMenu1")), 1, 0);
    scaleGrid->addWidget(b.popup("PopupMenu2", rows("PopupMenu2")), 1, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(pitchBox);
    right->addSpacing(8);
    right->addWidget(scaleBox);
    right->addStretch(1);
    auto *gridRow = new QHBoxLayout;
    gridRow->addLayout(left);
    gridRow->addSpacing(12);
    gridRow->addLayout(right);
    gridRow->addStretch(1);
    grid->addLayout(gridRow);

    QVBoxLayout *colours = page(QStringLiteral("カラー"));
    auto [backBox, backGrid] = groupGrid("GroupBox1", QStringLiteral("背景色"));
    backGrid->addWidget(b.label("StaticText5", QStringLiteral("ウィンドウ")), 0, 0);
    backGrid->addWidget(b.swatch("Canvas1"), 0, 1);
    backGrid->addWidget(b.label("StaticText14", QStringLiteral("書類")), 1, 0);
    backGrid->addWidget(b.swatch("Canvas2"), 1, 1);
    backGrid->addWidget(b.check("CheckBox2", QStringLiteral("ウィンドウ背景色に合わせる")), 1, 2);
    auto [itemBox, itemGrid] = groupGrid("GroupBox2", QStringLiteral("アイテムの背景色"));
    // The names do not run in step: テキスト pairs StaticText15 with Canvas3 and CheckBox3, but チャイルド
    // pairs StaticText8 with Canvas7 and CheckBox8. Keep the names of a row together when rows are
    // moved or added.
    const std::tuple<const char *, const char *, const char *, const char16_t *> itemRows[] = {
        {"StaticText15", "Canvas3", "CheckBox3", u"テキスト"}, {"StaticText16", "Canvas4", "CheckBox4", u"画像"},
        {"StaticText17", "Canvas5", "CheckBox5", u"リンク"},   {"StaticText8", "Canvas7", "CheckBox8", u"チャイルド"},
        {"StaticText12", "Canvas8", "CheckBox10", u"バインダ"},
    };
    int line = 0;
    for (const auto &[label, swatch, check, caption] : itemRows) {
        itemGrid->addWidget(b.label(label, QString::fromUtf16(caption)), line, 0);
        itemGrid->addWidget(b.swatch(swatch), line, 1);
        itemGrid->addWidget(b.check(check, QStringLiteral("書類の背景色に合わせる")), line, 2);
        ++line;
    }
    for (QGridLayout *g : std::initializer_list<QGridLayout *>{backGrid, itemGrid}) {
        g->setColumnMinimumWidth(0, 70);
        g->setColumnStretch(3, 1);
    }
    auto *colourColumn = new QVBoxLayout;
    colourColumn->addWidget(backBox);
    colourColumn->addWidget(itemBox);
    auto [editBox, editGrid] = groupGrid("GroupBox3", QStringLiteral("編集時"));
    editGrid->addWidget(b.label("StaticText2", QStringLiteral("テキスト")), 0, 0);
    editGrid->addWidget(b.swatch("Canvas6"), 1, 0, Qt::AlignHCenter);
    auto *colourRow = new QHBoxLayout;
    colourRow->addLayout(colourColumn);
    colourRow->addWidget(editBox, 0, Qt::AlignTop);
    colourRow->addStretch(1);
    colours->addLayout(colourRow);
    colours->addStretch(1);

    QVBoxLayout *print = page(QStringLiteral("印刷/PDF"));
    auto [headBox, headGrid] = groupGrid("GroupBox10", QStringLiteral("ヘッダ・フッタ"));
    headGrid->addWidget(b.popup("PopupMenu6", rows("PopupMenu6")), 0, 0);
    headGrid->addWidget(b.popup("PopupMenu7", rows("PopupMenu7")), 0, 1);
    // Row 1 holds no widget; its minimum height is the gap between the two popups above and the
    // one below.
    headGrid->setRowMinimumHeight(1, 24);
    headGrid->addWidget(b.popup("PopupMenu8", rows("PopupMenu8")), 2, 0, 1, 2, Qt::AlignHCenter);
    headGrid->addWidget(b.field("EditField11"), 3, 0, 1, 2);
    print->addLayout(formRow({headBox, nullptr}));
    print->addSpacing(8);
    print->addWidget(b.check("CheckBox7", QStringLiteral("印刷時、背景と枠は印刷しない")));
    print->addStretch(1);

    QVBoxLayout *html = page(QStringLiteral("HTML"));
    auto *formBox = b.group("GroupBox13", QStringLiteral("出力形式"));
    auto *form = new QVBoxLayout(formBox);
    form->setSpacing(2);
    // The options of a form set in under it by depth.
    const auto indented = [&](int depth, std::initializer_list<QWidget *> widgets) {
        // The left margin grows by 20 pixels per depth: 0 for the two forms, 20 for their options,
        // 40 for the options of an option. The trailing stretch keeps short rows at the left.
        QHBoxLayout *row = formRow(widgets);
        row->addStretch(1);
        row->setContentsMargins(20 * depth, 0, 0, 0);
        form->addLayout(row);
    };
    auto *whole = b.radio("RadioButton10", QStringLiteral("全面画像"));
    indented(0, {whole});
    indented(1, {b.check("CheckBox14", QStringLiteral("テキストを別ページ化してリンク"))});
    // Both form radios end up as children of formBox although each stands in its own row layout,
    // so choosing one clears the other.
    auto *slices = b.radio("RadioButton11", QStringLiteral("スライス＋テーブル"));
    indented(0, {slices});
    auto *styles = b.check("CheckBox15", QStringLiteral("スタイルを適用する"));
    indented(1, {styles});
    indented(2, {b.check("CheckBox17", QStringLiteral("フォント名")), b.check("CheckBox18", QStringLiteral("フォントサイズ")),
                 b.check("CheckBox19", QStringLiteral("カラー"))});
    auto *bold = b.check("CheckBox20", QStringLiteral("太字"));
    auto *italic = b.check("CheckBox21", QStringLiteral("斜体"));
    auto *underline = b.check("CheckBox22", QStringLiteral("下線"));
    indented(2, {bold, italic, underline});
    indented(1, {b.check("CheckBox16", QStringLiteral("画像はオリジナルを用いる"))});
    auto *tables = b.check("CheckBox11", QStringLiteral("Tabuloアイテムをテーブル形式で書き出す（通常は画像）"));
    indented(1, {tables});
    indented(2, {b.check("CheckBox12", QStringLiteral("Tabuloアイテムの背景色をアイテムの背景色とする"))});
    // Each of these three captions is shown in the style it stands for. The change starts from a
    // copy of the checkbox's own font, which keeps the family and size.
    QFont font = bold->font();
    font.setBold(true);
    bold->setFont(font);
    font = italic->font();
    font.setItalic(true);
    italic->setFont(font);
    font = underline->font();
    font.setUnderline(true);
    underline->setFont(font);
    html->addWidget(formBox);
    html->addWidget(b.check("CheckBox23", QStringLiteral("ファイル名をタイトルにする")));
    html->addWidget(b.check("CheckBox24", QStringLiteral("書類の背景色をbgcolorとする（通常はウィンドウの背景色）")));
    html->addStretch(1);

    QVBoxLayout *text = page(QStringLiteral("テキスト出力"));
    auto [encBox, encGrid] = groupGrid("GroupBox12", QStringLiteral("書き出し時のテキストエンコーディング"));
    encGrid->addWidget(b.radio("RadioButton8", QStringLiteral("ダイアログを表示して指定")), 0, 0, 1, 2);
    encGrid->addWidget(b.radio("RadioButton9", QStringLiteral("固定")), 1, 0);
    encGrid->addWidget(b.popup("PopupMenu10", rows("PopupMenu10")), 1, 1);
    encGrid->setRowMinimumHeight(2, 8);
    encGrid->addWidget(b.label("StaticText13", QStringLiteral("UTF-8,UTF-16時の付加情報")), 3, 0, 1, 2);
    encGrid->addWidget(b.check("CheckBox13", QStringLiteral("BOM")), 4, 0);
    encGrid->addWidget(b.check("CheckBox25", QStringLiteral("XMLタグ")), 4, 1);
    text->addLayout(formRow({encBox, nullptr}));
    text->addStretch(1);

    b.into(this);
    auto *defaults = b.button("PushButton1", QStringLiteral("環境設定に合わせる"));
    auto *cancel = b.button("Cancel", QStringLiteral("キャンセル"));
    auto *save = b.button("Save", QStringLiteral("保存"));
    column->addSpacing(4);
    column->addLayout(buttonRow({defaults}, {cancel, save}));

    // These connections use clicked, which comes from the user's action and not from setChecked,
    // so a state set that way during a refresh does not start a handler again.
    connect(whole, &QRadioButton::clicked, this, [this] { handle([](BoardWinPrefFields &d) { RadioButton10_Action(d); }); });
    connect(slices, &QRadioButton::clicked, this, [this] { handle([](BoardWinPrefFields &d) { RadioButton11_Action(d); }); });
    connect(styles, &QCheckBox::clicked, this, [this] { handle([](BoardWinPrefFields &d) { CheckBox15_Action(d); }); });
    connect(tables, &QCheckBox::clicked, this, [this] { handle([](BoardWinPrefFields &d) { CheckBox11_Action(d); }); });
    connect(fontButton, &QPushButton::clicked, this, &BoardWinPref::BevelButton1_Action);
    connect(defaults, &QPushButton::clicked, this, [this] {
        // The result is carried out of the lambda so that the caution comes after handle has shown
        // the new values, with the settings window still open.
        bool sizeKnown = true;
        handle([&sizeKnown](BoardWinPrefFields &d) {
            const auto &s = gAppSettings();
            sizeKnown = SetDefault1(d, s.gPref, s.gPrefS);
        });
        if (!sizeKnown)
            gCautionDlg1(this, undefinedFontSizeMessage(), QString());
    });
    // Edits made since the last handle call exist only in the widgets, so they are pulled here
    // before pReturn is set and the dialog ends.
    connect(save, &QPushButton::clicked, this, [this] {
        pullFields(this, m_d.f);
        m_d.pReturn = true;
        done(Accepted);
    });
    // Cancel goes to the overridden reject, as Escape does in a QDialog, so both leave pReturn
    // false.
    connect(cancel, &QPushButton::clicked, this, &BoardWinPref::reject);
    showFields(this, m_d.f);
}

// Pages count from 0 in the order the constructor adds them: 0 is 全般, 3 is カラー and 6 is テキスト出力. A
// page inserted in the middle shifts the numbers that callers have to pass.
void BoardWinPref::showPage(int page)
{
    findChild<QTabWidget *>(QStringLiteral("TabPanel1"))->setCurrentIndex(page);
}

// Runs a change on the fields while keeping the widgets in step. The pull must come first: without
// it showFields would put older stored values over whatever the user has typed since the last
// pull. The handler works on the fields alone and needs no access to the widgets, because
// showFields runs after it.
template <typename Handler>
void BoardWinPref::handle(Handler &&handler)
{
    pullFields(this, m_d.f);
    handler(m_d);
    showFields(this, m_d.f);
}

void BoardWinPref::BevelButton1_Action()
{
    // Stays empty when no font is chosen, and then neither the fields nor the widgets change. The
    // inner block ends the AppMenuDisabler before the choice is applied.
    std::optional<QString> chosen;
    {
        AppMenuDisabler modal;
        chosen = gUi().chooseFont(findChild<QLineEdit *>(QStringLiteral("TextField1"))->text(), this);
    }
    if (chosen)
        handle([&chosen](BoardWinPrefFields &d) { d.f.texts[QStringLiteral("TextField1")] = *chosen; });
}

void BoardWinPref::reject()
{
    m_d.pReturn = false;
    done(Rejected);
}

void BoardWinPref::run(BoardWinPrefFields &fields, QWidget *parent)
{
    BoardWinPref dialog(fields, parent);
    // With a parent, only the windows it belongs with are blocked; without one there is no window
    // to attach to, so the whole application is.
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Cleared before exec so that any way out other than Save reads as a cancel, even if the same
    // object served an earlier run.
    fields.pReturn = false;
    dialog.exec();
}

} // namespace pinloft
