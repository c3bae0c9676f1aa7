#include "parts/widgets/partsdialogs.h"

#include "common/globals.h"
#include "common/userinteraction.h"
#include "common/widgets/backgroundswatch.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/numtextfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QRadioButton>

namespace pinloft {

namespace {

void sheetFlags(QDialog &dialog, int width, int height)
{
    dialog.setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setFixedSize(width, height);
}

bool runSheet(QDialog &dialog, QWidget *parent)
{
    AppMenuDisabler disabled;
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

PartsWinPref::PartsWinPref(PartsWinPrefFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("PartsWinPref"));
    setWindowTitle(QStringLiteral("設定"));
    sheetFlags(*this, 270, 160);
    FormBuilder b(this);
    b.label("StaticText3", {15, 24, 70, 20}, QStringLiteral("フォント名"));
    auto *fonts = b.popup("PopupMenu3", {88, 20, 160, 20}, {});
    b.label("StaticText4", {15, 56, 90, 20}, QStringLiteral("フォントサイズ"));
    auto *sizes = b.popup("PopupMenu4", {114, 50, 60, 20}, {});
    b.label("StaticText2", {15, 87, 40, 20}, QStringLiteral("背景色"));
    b.swatch("Canvas1", {60, 85, 25, 18});
    auto *cancel = b.button("PushButton1", {82, 120, 82, 20}, QStringLiteral("キャンセル"));
    auto *save = b.button("PushButton2", {176, 120, 70, 20}, QStringLiteral("保存"));
    save->setDefault(true);
    setTabOrder(save, cancel);
    setTabOrder(cancel, fonts);
    setTabOrder(fonts, sizes);
    connect(save, &QPushButton::clicked, this, &PartsWinPref::accept);
    connect(cancel, &QPushButton::clicked, this, &PartsWinPref::reject);
    showFields(this, m_d.f);
}

void PartsWinPref::accept()
{
    pullFields(this, m_d.f);
    m_d.pReturn = true;
    done(Accepted);
}

void PartsWinPref::reject()
{
    m_d.pReturn = false;
    done(Rejected);
}

ItemInfoDlg::ItemInfoDlg(ItemInfoDlgFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("ItemInfoDlg"));
    setWindowTitle(QStringLiteral("アイテムの設定"));
    sheetFlags(*this, 370, 285);
    FormBuilder b(this);
    b.label("StaticText1", {20, 15, 160, 20}, {});
    b.label("StaticText7", {200, 15, 100, 20}, {});
    b.label("StaticText2", {20, 38, 100, 20}, QStringLiteral("始点座標x :"));
    QWidget *x = b.number("EditField1", {85, 36, 80, 22}, true);
    b.label("StaticText3", {180, 38, 100, 20}, QStringLiteral("始点座標y :"));
    QWidget *y = b.number("EditField2", {245, 36, 80, 22}, true);
    b.label("StaticText4", {62, 75, 30, 20}, QStringLiteral("幅 :"));
    QWidget *w = b.number("EditField3", {85, 73, 80, 22});
    b.label("StaticText5", {211, 75, 40, 20}, QStringLiteral("高さ :"));
    QWidget *h = b.number("EditField4", {245, 73, 80, 22});
    b.label("StaticText8", {50, 113, 40, 20}, QStringLiteral("倍率 :"));
    b.popup("PopupMenu1", {85, 112, 80, 20}, {});
    auto *fit = b.button("PushButton3", {175, 112, 150, 20}, QStringLiteral("サイズを画像に合わせる"));
    auto *vertical = b.check("CheckBox2", {85, 142, 80, 20}, QStringLiteral("縦書き"));
    b.separator("Separator1", {15, 168, 340, 4});
    b.group("GroupBox1", {40, 180, 130, 50}, QStringLiteral("枠線の表示"));
    auto *frameOn = b.radio("RadioButton1", {50, 200, 50, 20}, QStringLiteral("あり"));
    auto *frameOff = b.radio("RadioButton2", {105, 200, 50, 20}, QStringLiteral("なし"));
    b.label("StaticText6", {200, 198, 60, 20}, QStringLiteral("背景色 :"));
    auto *swatch = new BackgroundSwatch(m_d.pColor, this);
    swatch->setObjectName(QStringLiteral("Canvas1"));
    swatch->setGeometry(255, 197, 35, 20);
    auto *lock = b.check("CheckBox1", {50, 242, 70, 20}, QStringLiteral("ロック"));
    auto *cancel = b.button("PushButton1", {182, 245, 82, 20}, QStringLiteral("キャンセル"));
    auto *set = b.button("PushButton2", {276, 245, 70, 20}, QStringLiteral("設定"));
    set->setDefault(true);
    setTabOrder(x, y);
    setTabOrder(y, w);
    setTabOrder(w, h);

    connect(fit, &QPushButton::clicked, this, [this] { handle([this](ItemInfoDlgFields &d) { ItemInfo_PushButton3(d, this); }); });
    connect(frameOn, &QRadioButton::clicked, this, [this] { handle([](ItemInfoDlgFields &d) { ItemInfo_RadioButton1(d); }); });
    connect(frameOff, &QRadioButton::clicked, this, [this] { handle([](ItemInfoDlgFields &d) { ItemInfo_RadioButton2(d); }); });
    connect(lock, &QCheckBox::clicked, this, [this](bool on) { handle([on](ItemInfoDlgFields &d) { ItemInfo_CheckBox1(d, on); }); });
    connect(vertical, &QCheckBox::clicked, this, [this](bool on) { handle([on](ItemInfoDlgFields &d) { ItemInfo_CheckBox2(d, on); }); });
    swatch->clicked = [this, swatch] {
        handle([this](ItemInfoDlgFields &d) { ItemInfo_Canvas1(d, this); });
        swatch->update();
    };
    connect(set, &QPushButton::clicked, this, &ItemInfoDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &ItemInfoDlg::reject);
    showFields(this, m_d.f);
}

template <typename Handler>
void ItemInfoDlg::handle(Handler &&handler)
{
    pullFields(this, m_d.f);
    handler(m_d);
    showFields(this, m_d.f);
}

void ItemInfoDlg::accept()
{
    handle([](ItemInfoDlgFields &d) { ItemInfo_PushButton2(d); });
    done(Accepted);
}

void ItemInfoDlg::reject()
{
    m_d.pReturn = false;
    done(Rejected);
}

bool GenPartsDlg(ClipSet &palette, QWidget *parent)
{
    PartsWinPrefFields fields = GenPartsDlgFill(palette, QFontDatabase::families(), gDefFont, parent);
    PartsWinPref dialog(fields, parent);
    fields.pReturn = false;
    runSheet(dialog, parent);
    GenPartsDlgApply(fields, palette);
    return fields.pReturn;
}

bool GenItemDlg(ClipSet &palette, PartEntry &part, QWidget *parent)
{
    ItemInfoDlgFields fields = GenItemDlgFill(palette, part);
    ItemInfoDlg dialog(fields, parent);
    fields.pReturn = false;
    runSheet(dialog, parent);
    GenItemDlgApply(fields, part);
    return fields.pReturn;
}

} // namespace pinloft
