// Page 2, "ウィンドウ": what the main window's tabs show, their chip colours, and where
// find in files opens.
#include "prefs/widgets/prefcontrols.h"

#include "common/widgets/popupcolorchip.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pinloft {

using namespace prefui;

// Lays the groups out in a grid: tab contents at row 0, column 0, find in files beside them in
// column 1, and chip colours below in row 1, column 0.
QWidget *buildWindowPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(40, 16, 40, 0);

    QGroupBox *tabs = group(page, "GroupBox20", QStringLiteral("タブ内情報と並び"));
    auto *tabRows = new QVBoxLayout(tabs);
    tabRows->addWidget(radio(tabs, "RadioButton26", QStringLiteral("クローズボタン + 名前")));
    tabRows->addWidget(radio(tabs, "RadioButton27", QStringLiteral("カラーチップ + クローズボタン + 名前")));
    tabRows->addWidget(radio(tabs, "RadioButton28", QStringLiteral("カラーチップ + 名前 + クローズボタン")));
    layout->addWidget(tabs, 0, 0);

    QGroupBox *find = group(page, "GroupBox19", QStringLiteral("ファイル検索の表示"));
    auto *findRows = new QVBoxLayout(find);
    findRows->addWidget(radio(find, "RadioButton24", QStringLiteral("タブ")));
    findRows->addWidget(radio(find, "RadioButton25", QStringLiteral("別ウィンドウ")));
    // The neighbouring group has three choices against two here; the stretch takes up the
    // difference in height, so these two stay at the top.
    findRows->addStretch();
    layout->addWidget(find, 0, 1);

    QGroupBox *colours = group(page, "GroupBox21", QStringLiteral("カラーチップのカラー"));
    auto *colourRows = new QGridLayout(colours);
    // Each caption is paired with the name of its chip popup, the key under which the mirror code
    // fills and reads it.
    const struct {
        const char *caption;
        const char *popup;
    } rows[] = {{"書類", "PopupMenu18"}, {"バインダ", "PopupMenu19"}, {"ファイル検索", "PopupMenu20"}};
    int r = 0;
    for (const auto &row : rows) {
        colourRows->addWidget(label(colours, QString::fromUtf8(row.caption)), r, 0, Qt::AlignRight);
        colourRows->addWidget(chips(colours, row.popup), r, 1, Qt::AlignLeft);
        ++r;
    }
    // Column 1 takes the spare width while the popups are aligned left in it, so they stay beside
    // their captions.
    colourRows->setColumnStretch(1, 1);
    layout->addWidget(colours, 1, 0);
    // Row 2 holds nothing and absorbs the spare height, which keeps the groups from being pulled
    // apart.
    layout->setRowStretch(2, 1);
    return page;
}

} // namespace pinloft
