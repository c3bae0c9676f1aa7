// Pages 5 and 6: the remaining behaviour switches, and the owner's name with where it shows.
#include "prefs/widgets/prefcontrols.h"

#include "common/widgets/clrcanvas.h"
#include "common/widgets/formbuilder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pinloft {

using namespace prefui;

QWidget *buildOtherPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 20, 40, 0);
    layout->setSpacing(10);
    // The order of the table is the order on the page, and each name ties a switch to its entry in
    // the preference fields. A further switch needs one more row here and a field of the same
    // name.
    const struct {
        const char *name;
        const char *caption;
    } switches[] = {{"CheckBox9", "チャイルドへのドロップ時、ドロップ先書類を最前面にする"},
                    {"CheckBox12", "オブジェクトのコピー時、拡張クリップボードにもコピーする"},
                    {"CheckBox13", "図形を１つ描画する度に、図形種別を「なし」に戻す"},
                    {"CheckBox28", "警告ダイアログ表示時、ビープ音を鳴らす"},
                    {"CheckBox29", "マウスホイールをスクロールバー内のみ有効にする"},
                    {"CheckBox35", "フォントリストをキャッシュせず、毎回取得する"}};
    for (const auto &s : switches)
        layout->addWidget(check(page, s.name, QString::fromUtf8(s.caption)));
    layout->addStretch();
    return page;
}

QWidget *buildOwnerPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 20, 40, 0);
    auto *name = new QHBoxLayout;
    // Made before its label because labelField takes both; the label still comes first on screen,
    // since it is the first one added to the row.
    QLineEdit *owner = text(page, "EditField1");
    name->addWidget(labelField(label(page, QStringLiteral("所有者名：")), owner));
    owner->setFixedWidth(120);
    name->addWidget(owner);
    // The stretch takes the spare width, so label and field stay together at the left.
    name->addStretch();
    layout->addLayout(name);

    QGroupBox *display = group(page, "GroupBox18", QStringLiteral("所有者名表示"));
    auto *rows = new QVBoxLayout(display);
    rows->addWidget(radio(display, "RadioButton21", QStringLiteral("なし")));
    auto *bottomLeft = new QHBoxLayout;
    // This radio button sits in a nested row to have its colour swatch beside it. Its parent is
    // still the group box, as for the other two, since nesting a layout doesn't change a widget's
    // parent.
    bottomLeft->addWidget(radio(display, "RadioButton22", QStringLiteral("ウィンドウ左下　文字の色：")));
    ClrCanvas *colour = swatch(display, "Canvas10");
    // A fixed size keeps the swatch the same however the row is stretched.
    colour->setFixedSize(32, 24);
    bottomLeft->addWidget(colour);
    bottomLeft->addStretch();
    rows->addLayout(bottomLeft);
    rows->addWidget(radio(display, "RadioButton23", QStringLiteral("ウィンドウタイトル")));
    layout->addWidget(display);
    // Keeps both parts at the top of the page when the window is taller than they need.
    layout->addStretch();
    return page;
}

} // namespace pinloft
