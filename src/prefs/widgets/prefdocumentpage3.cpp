// Tabs 7 and 8 of the document page: the HTML export and the plain-text encodings.
#include "prefs/widgets/prefcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pinloft {

using namespace prefui;

namespace {

// A row indented under the control it depends on.
QHBoxLayout *indented(int by)
{
    // The row starts with nothing but a fixed gap, so whatever the caller adds next begins `by`
    // pixels in. It has no parent until the caller passes it to addLayout, which takes ownership.
    auto *row = new QHBoxLayout;
    row->addSpacing(by);
    return row;
}

// "ダイアログを表示して指定" above "固定" with its encoding popup.
QGroupBox *encodingGroup(QWidget *tab, const char *name, const QString &caption, const char *ask,
                         const char *fixed, const char *popupName)
{
    // Both radio buttons are created inside this box, so the reading and writing groups on the
    // same tab each hold a pair of their own. The three name arguments must differ between calls,
    // because the mirror code looks widgets up by object name.
    QGroupBox *box = group(tab, name, caption);
    auto *grid = new QGridLayout(box);
    // Spanning two columns keeps this long caption from widening column 0, which would push the
    // popup in row 1 away from the short "固定" beside it.
    grid->addWidget(radio(box, ask, QStringLiteral("ダイアログを表示して指定")), 0, 0, 1, 2);
    grid->addWidget(radio(box, fixed, QStringLiteral("固定")), 1, 0);
    grid->addWidget(popup(box, popupName, encodingRows()), 1, 1, Qt::AlignLeft);
    // Column 2 is empty in these rows and takes the spare width, so the popup stays next to its
    // radio button.
    grid->setColumnStretch(2, 1);
    return box;
}

} // namespace

// The indents show which control depends on which: 0 for the two output forms, 19 for options of a
// form, 39 for options of an option. The names are the keys under which showPrefFields and
// pullPrefFields find the widgets; one that doesn't match its field is passed over without an
// error.
QWidget *buildHtmlTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    QGroupBox *form = group(tab, "GroupBox13", QStringLiteral("出力形式"));
    auto *rows = new QVBoxLayout(form);
    rows->setSpacing(2);
    rows->addWidget(radio(form, "RadioButton10", QStringLiteral("全面画像")));
    QHBoxLayout *image = indented(19);
    image->addWidget(check(form, "CheckBox14", QStringLiteral("テキストを別ページ化してリンク")));
    rows->addLayout(image);
    rows->addWidget(radio(form, "RadioButton11", QStringLiteral("スライス＋テーブル")));
    QHBoxLayout *styles = indented(19);
    styles->addWidget(check(form, "CheckBox15", QStringLiteral("スタイルを適用する")));
    rows->addLayout(styles);
    auto *parts = new QGridLayout;
    // The captions are plain char literals, so they go through QString::fromUtf8 below, which
    // relies on this source being compiled as UTF-8.
    const struct {
        const char *name;
        const char *caption;
    } styleParts[] = {{"CheckBox17", "フォント名"}, {"CheckBox18", "フォントサイズ"}, {"CheckBox19", "カラー"},
                      {"CheckBox20", "太字"},       {"CheckBox21", "斜体"},         {"CheckBox22", "下線"}};
    int i = 0;
    for (const auto &part : styleParts) {
        // Fills three columns row by row: CheckBox17 (i = 0) goes to row 0, column 0, CheckBox20
        // (i = 3) to row 1, column 0, and CheckBox22 (i = 5) to row 1, column 2.
        parts->addWidget(check(form, part.name, QString::fromUtf8(part.caption)), i / 3, i % 3);
        ++i;
    }
    // At 39 the grid sits 20 further in than CheckBox15, whose style switch these six parts
    // refine.
    QHBoxLayout *partRow = indented(39);
    partRow->addLayout(parts);
    partRow->addStretch();
    rows->addLayout(partRow);
    // CheckBox27 is indented by 39 because it refines CheckBox26, which stands directly above it
    // at 19; the two must stay adjacent and in this order.
    const struct {
        const char *name;
        const char *caption;
        int indent;
    } options[] = {{"CheckBox16", "画像はオリジナルを用いる", 19},
                   {"CheckBox26", "Tabuloアイテムをテーブル形式で書き出す（通常は画像）", 19},
                   {"CheckBox27", "Tabuloアイテムの背景色をアイテムの背景色とする", 39}};
    for (const auto &option : options) {
        QHBoxLayout *row = indented(option.indent);
        row->addWidget(check(form, option.name, QString::fromUtf8(option.caption)));
        rows->addLayout(row);
    }
    layout->addWidget(form);
    layout->addWidget(check(tab, "CheckBox23", QStringLiteral("ファイル名をタイトルにする")));
    layout->addWidget(check(tab, "CheckBox24", QStringLiteral("書類の背景色をbgcolorとする")));
    addResetButton(tab, "PushButton9");
    return tab;
}

QWidget *buildTextTab(QWidget *parent)
{
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(encodingGroup(tab, "GroupBox15", QStringLiteral("読み込み時のテキストエンコーディング"),
                                    "RadioButton15", "RadioButton16", "PopupMenu16"));
    QGroupBox *out = encodingGroup(tab, "GroupBox16", QStringLiteral("書き出し時のテキストエンコーディング"),
                                   "RadioButton17", "RadioButton18", "PopupMenu17");
    // Works because encodingGroup constructs its QGridLayout on the box, which installs it as the
    // box's layout. A change of layout type there has to be matched here.
    auto *grid = qobject_cast<QGridLayout *>(out->layout());
    // The helper fills rows 0 and 1, so the extras for writing go to rows 2 and 3; a row added in
    // the helper would collide with them.
    grid->addWidget(label(out, QStringLiteral("UTF-8,UTF-16時の付加情報")), 2, 0, 1, 3);
    auto *extras = new QHBoxLayout;
    extras->addSpacing(20);
    extras->addWidget(check(out, "CheckBox30", QStringLiteral("BOM")));
    extras->addWidget(check(out, "CheckBox31", QStringLiteral("XMLタグ")));
    extras->addStretch();
    grid->addLayout(extras, 3, 0, 1, 3);
    layout->addWidget(out);
    addResetButton(tab, "PushButton11");
    return tab;
}

} // namespace pinloft
