#include "common/widgets/itemprefdlg.h"

#include "common/cautiondlg.h"
#include "common/widgets/backgroundswatch.h"
#include "common/widgets/clrcanvas.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/numtextfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace pinloft {

ItemPrefDlg::ItemPrefDlg(ItemPrefDlgFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("ItemPrefDlg"));
    setWindowTitle(QStringLiteral("アイテムの設定"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(370, 364);
    FormBuilder b(this);
    b.label("StaticText1", {20, 15, 170, 20}, {});
    b.label("StaticText7", {200, 15, 160, 20}, {});
    b.label("StaticText9", {20, 42, 60, 20}, QStringLiteral("グループ :"));
    b.popup("PopupMenu2", {85, 44, 150, 20}, {});
    b.label("StaticText2", {12, 77, 72, 20}, QStringLiteral("始点座標x :"));
    b.number("EditField1", {85, 75, 80, 22}, true);
    b.label("StaticText3", {172, 77, 72, 20}, QStringLiteral("始点座標y :"));
    b.number("EditField2", {245, 75, 80, 22}, true);
    b.label("StaticText4", {55, 114, 30, 20}, QStringLiteral("幅 :"));
    b.number("EditField3", {85, 112, 80, 22});
    b.label("StaticText5", {205, 114, 40, 20}, QStringLiteral("高さ :"));
    b.number("EditField4", {245, 112, 80, 22});
    b.group("GroupBox1", {20, 149, 140, 50}, QStringLiteral("枠線の表示"));
    auto *frameOn = b.radio("RadioButton1", {30, 172, 60, 20}, QStringLiteral("あり"));
    auto *frameOff = b.radio("RadioButton2", {90, 172, 60, 20}, QStringLiteral("なし"));
    b.label("StaticText6", {165, 171, 52, 20}, QStringLiteral("背景色 :"));
    auto *swatch = new BackgroundSwatch(m_d.pColor, this);
    swatch->setObjectName(QStringLiteral("Canvas1"));
    swatch->setGeometry(217, 172, 35, 20);
    auto *lock = b.check("CheckBox1", {270, 172, 80, 20}, QStringLiteral("ロック"));
    b.separator("Separator1", {15, 207, 340, 4});

    PagePanel1 = new QStackedWidget(this);
    PagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    PagePanel1->setGeometry(10, 215, 350, 100);
    const QPoint offset(10, 215);
    PagePanel1->addWidget(new QWidget(PagePanel1));
    auto *textPage = new QWidget(PagePanel1);
    b.into(textPage, offset);
    auto *vertical = b.check("CheckBox2", {25, 230, 100, 20}, QStringLiteral("縦書き"));
    auto *fullWidth = b.check("CheckBox3", {130, 230, 180, 20}, QStringLiteral("半角英数を全角で表示"));
    b.check("CheckBox4", {25, 260, 320, 20}, QStringLiteral("スムージング（背景色が無色の場合のみ設定可）"));
    PagePanel1->addWidget(textPage);
    auto *picturePage = new QWidget(PagePanel1);
    b.into(picturePage, offset);
    b.label("StaticText10", {25, 225, 100, 20}, QStringLiteral("リンク先"));
    auto *change1 = b.button("PushButton4", {262, 222, 77, 22}, QStringLiteral("変更..."));
    b.field("EditField5", {20, 250, 330, 22})->setReadOnly(true);
    b.label("StaticText8", {20, 288, 40, 20}, QStringLiteral("倍率 :"));
    b.popup("PopupMenu1", {60, 290, 80, 20}, itemScaleRows());
    auto *fit = b.button("PushButton3", {150, 288, 190, 22}, QStringLiteral("サイズを画像に合わせる"));
    PagePanel1->addWidget(picturePage);
    auto *linkPage = new QWidget(PagePanel1);
    b.into(linkPage, offset);
    b.label("StaticText11", {25, 225, 100, 20}, QStringLiteral("リンク先"));
    auto *change2 = b.button("PushButton5", {262, 222, 77, 22}, QStringLiteral("変更..."));
    b.field("EditField6", {20, 250, 330, 22})->setReadOnly(true);
    b.label("StaticText12", {20, 288, 165, 20}, QStringLiteral("テキストエンコーディング :"));
    b.popup("PopupMenu3", {185, 290, 110, 20}, itemEncodingRows());
    PagePanel1->addWidget(linkPage);

    b.into(this);
    auto *cancel = b.button("PushButton1", {182, 324, 82, 24}, QStringLiteral("キャンセル"));
    auto *set = b.button("PushButton2", {276, 324, 70, 24}, QStringLiteral("設定"));
    set->setDefault(true);
    set->setAutoDefault(true);

    setTabOrder(findChild<QWidget *>(QStringLiteral("EditField1")), findChild<QWidget *>(QStringLiteral("EditField2")));
    setTabOrder(findChild<QWidget *>(QStringLiteral("EditField2")), findChild<QWidget *>(QStringLiteral("EditField3")));
    setTabOrder(findChild<QWidget *>(QStringLiteral("EditField3")), findChild<QWidget *>(QStringLiteral("EditField4")));

    connect(frameOn, &QRadioButton::clicked, this, [this] { handle([](ItemPrefDlgFields &d) { ItemPref_RadioButton(d, true); }); });
    connect(frameOff, &QRadioButton::clicked, this, [this] { handle([](ItemPrefDlgFields &d) { ItemPref_RadioButton(d, false); }); });
    connect(lock, &QCheckBox::clicked, this, [this](bool on) { handle([on](ItemPrefDlgFields &d) { ItemPref_CheckBox1(d, on); }); });
    connect(vertical, &QCheckBox::clicked, this, [this](bool on) { handle([on](ItemPrefDlgFields &d) { ItemPref_CheckBox2(d, on); }); });
    connect(fullWidth, &QCheckBox::clicked, this, [this](bool on) { handle([on](ItemPrefDlgFields &d) { ItemPref_CheckBox3(d, on); }); });
    swatch->clicked = [this, swatch] {
        handle([this](ItemPrefDlgFields &d) { ItemPref_Canvas1(d, this); });
        swatch->update();
    };
    connect(fit, &QPushButton::clicked, this, [this] {
        QString message;
        handle([&message](ItemPrefDlgFields &d) { message = ItemPref_PushButton3(d); });
        if (!message.isEmpty())
            gCautionDlg1(this, message, QString());
    });
    for (QPushButton *change : {change1, change2})
        connect(change, &QPushButton::clicked, this, [this] { handle([this](ItemPrefDlgFields &d) { ItemPref_FileOpen(d, this); }); });
    connect(set, &QPushButton::clicked, this, [this] {
        handle([](ItemPrefDlgFields &d) { ItemPref_PushButton2(d); });
        done(Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, &ItemPrefDlg::reject);
    showValues();
}

void ItemPrefDlg::showValues()
{
    showFields(this, m_d.f);
    PagePanel1->setCurrentIndex(int(std::clamp<qint64>(m_d.page, 0, 3)));
}

template <typename Handler>
void ItemPrefDlg::handle(Handler &&handler)
{
    pullFields(this, m_d.f);
    handler(m_d);
    showValues();
}

void ItemPrefDlg::reject()
{
    m_d.pReturn = false;
    done(Rejected);
}

void ItemPrefDlg::run(ItemPrefDlgFields &fields, QWidget *parent)
{
    ItemPrefDlg dialog(fields, parent);
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    fields.pReturn = false;
    dialog.exec();
}

} // namespace pinloft
