#include "common/widgets/boardwinpref.h"

#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "common/userinteraction.h"
#include "common/widgets/clrcanvas.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/numtextfield.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace pinloft {

namespace {

QStringList rows(const char *popup)
{
    return boardWinPrefRows(QString::fromLatin1(popup));
}

} // namespace

BoardWinPref::BoardWinPref(BoardWinPrefFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("BoardWinPref"));
    setWindowTitle(QStringLiteral("書類の設定"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(500, 365);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TabPanel1"));
    tabs->setGeometry(10, 12, 480, 300);
    const QPoint offset(12, 40);
    FormBuilder b(this);
    const auto page = [&](const QString &title) {
        auto *w = new QWidget(tabs);
        tabs->addTab(w, title);
        b.into(w, offset);
    };

    page(QStringLiteral("全般"));
    b.group("GroupBox5", {30, 50, 300, 115}, QStringLiteral("書類サイズ"));
    b.radio("RadioButton1", {45, 75, 200, 20}, QStringLiteral("用紙設定を優先する"));
    b.radio("RadioButton2", {45, 100, 100, 20}, QStringLiteral("ユーザ定義"));
    b.radio("RadioButton6", {45, 127, 200, 20}, QStringLiteral("不定サイズ"));
    b.popup("PopupMenu5", {150, 100, 144, 20}, rows("PopupMenu5"));
    b.label("StaticText3", {38, 178, 75, 20}, QStringLiteral("フォント名"));
    b.field("TextField1", {115, 177, 150, 22})->setReadOnly(true);
    auto *fontButton = b.button("BevelButton1", {266, 177, 60, 22}, QStringLiteral("設定..."));
    b.label("StaticText4", {38, 208, 100, 20}, QStringLiteral("フォントサイズ"));
    b.popup("PopupMenu4", {140, 208, 60, 20}, rows("PopupMenu4"));
    b.check("CheckBox6", {45, 245, 160, 20}, QStringLiteral("スタイルテキスト"));

    page(QStringLiteral("オブジェクト"));
    b.group("GroupBox4", {30, 50, 210, 205}, QStringLiteral("新規作成アイテム"));
    b.label("StaticText1", {50, 75, 170, 20}, QStringLiteral("大きさ　　幅　　　　高さ"));
    b.number("EditField1", {90, 95, 50, 22});
    b.number("EditField2", {150, 95, 50, 22});
    b.label("StaticText7", {50, 125, 170, 20}, QStringLiteral("初期位置　ｘ　　　　　ｙ"));
    b.number("EditField3", {90, 145, 50, 22});
    b.number("EditField4", {150, 145, 50, 22});
    b.label("StaticText9", {50, 170, 170, 20}, QStringLiteral("増分値　　ｘ　　　　　ｙ"));
    b.number("EditField7", {90, 190, 50, 22});
    b.number("EditField8", {150, 190, 50, 22});
    b.check("CheckBox1", {55, 220, 150, 20}, QStringLiteral("外形線を表示する"));
    b.group("GroupBox6", {260, 50, 150, 90}, QStringLiteral("最小サイズ"));
    b.label("StaticText6", {290, 75, 110, 20}, QStringLiteral("幅　　　　高さ"));
    b.number("EditField5", {280, 95, 50, 22});
    b.number("EditField6", {340, 95, 50, 22});

    page(QStringLiteral("グリッド"));
    b.group("GroupBox7", {30, 50, 215, 115}, QStringLiteral("使用状態"));
    b.radio("RadioButton3", {45, 75, 195, 20}, QStringLiteral("図形を奇数、アイテムを偶数"));
    b.radio("RadioButton4", {45, 100, 195, 20}, QStringLiteral("アイテムを奇数、図形を偶数"));
    b.radio("RadioButton5", {45, 125, 195, 20}, QStringLiteral("アイテムと図形を区別しない"));
    b.check("CheckBox9", {45, 180, 170, 20}, QStringLiteral("オープン時に表示する"));
    b.group("GroupBox8", {260, 50, 150, 90}, QStringLiteral("ピッチ（吸着）"));
    b.label("StaticText10", {285, 75, 90, 20}, QStringLiteral("ｘ　　　　ｙ"));
    b.number("EditField9", {280, 95, 50, 22});
    b.number("EditField10", {340, 95, 50, 22});
    b.group("GroupBox9", {260, 180, 150, 80}, QStringLiteral("ピッチ表示の倍率"));
    b.label("StaticText11", {285, 202, 100, 20}, QStringLiteral("ｘ　　　　ｙ"));
    b.popup("PopupMenu1", {280, 225, 55, 20}, rows("PopupMenu1"));
    b.popup("PopupMenu2", {340, 225, 55, 20}, rows("PopupMenu2"));

    page(QStringLiteral("カラー"));
    b.group("GroupBox1", {30, 50, 305, 80}, QStringLiteral("背景色"));
    b.label("StaticText5", {40, 74, 65, 20}, QStringLiteral("ウィンドウ"));
    b.swatch("Canvas1", {110, 75, 25, 18});
    b.label("StaticText14", {40, 99, 50, 20}, QStringLiteral("書類"));
    b.swatch("Canvas2", {110, 100, 25, 18});
    b.check("CheckBox2", {145, 99, 185, 20}, QStringLiteral("ウィンドウ背景色に合わせる"));
    b.group("GroupBox2", {30, 135, 305, 155}, QStringLiteral("アイテムの背景色"));
    const std::tuple<const char *, const char *, const char *, int, const char16_t *> itemRows[] = {
        {"StaticText15", "Canvas3", "CheckBox3", 160, u"テキスト"}, {"StaticText16", "Canvas4", "CheckBox4", 185, u"画像"},
        {"StaticText17", "Canvas5", "CheckBox5", 210, u"リンク"},   {"StaticText8", "Canvas7", "CheckBox8", 235, u"チャイルド"},
        {"StaticText12", "Canvas8", "CheckBox10", 260, u"バインダ"},
    };
    for (const auto &[label, swatch, check, top, caption] : itemRows) {
        b.label(label, {40, top, 68, 20}, QString::fromUtf16(caption));
        b.swatch(swatch, {110, top, 25, 18});
        b.check(check, {145, top, 185, 20}, QStringLiteral("書類の背景色に合わせる"));
    }
    b.group("GroupBox3", {350, 50, 83, 80}, QStringLiteral("編集時"));
    b.label("StaticText2", {365, 69, 60, 20}, QStringLiteral("テキスト"));
    b.swatch("Canvas6", {375, 95, 25, 18});

    page(QStringLiteral("印刷/PDF"));
    b.group("GroupBox10", {30, 50, 250, 160}, QStringLiteral("ヘッダ・フッタ"));
    b.popup("PopupMenu6", {40, 75, 110, 20}, rows("PopupMenu6"));
    b.popup("PopupMenu7", {160, 75, 110, 20}, rows("PopupMenu7"));
    b.popup("PopupMenu8", {105, 150, 100, 20}, rows("PopupMenu8"));
    b.field("EditField11", {105, 180, 160, 22});
    b.check("CheckBox7", {45, 230, 260, 20}, QStringLiteral("印刷時、背景と枠は印刷しない"));

    page(QStringLiteral("HTML"));
    b.group("GroupBox13", {30, 50, 420, 205}, QStringLiteral("出力形式"));
    auto *whole = b.radio("RadioButton10", {45, 70, 120, 20}, QStringLiteral("全面画像"));
    b.check("CheckBox14", {80, 89, 260, 20}, QStringLiteral("テキストを別ページ化してリンク"));
    auto *slices = b.radio("RadioButton11", {45, 107, 180, 20}, QStringLiteral("スライス＋テーブル"));
    auto *styles = b.check("CheckBox15", {80, 126, 200, 20}, QStringLiteral("スタイルを適用する"));
    b.check("CheckBox17", {100, 145, 90, 20}, QStringLiteral("フォント名"));
    b.check("CheckBox18", {190, 145, 120, 20}, QStringLiteral("フォントサイズ"));
    b.check("CheckBox19", {310, 145, 80, 20}, QStringLiteral("カラー"));
    auto *bold = b.check("CheckBox20", {100, 164, 60, 20}, QStringLiteral("太字"));
    auto *italic = b.check("CheckBox21", {167, 164, 60, 20}, QStringLiteral("斜体"));
    auto *underline = b.check("CheckBox22", {234, 164, 60, 20}, QStringLiteral("下線"));
    QFont font = bold->font();
    font.setBold(true);
    bold->setFont(font);
    font = italic->font();
    font.setItalic(true);
    italic->setFont(font);
    font = underline->font();
    font.setUnderline(true);
    underline->setFont(font);
    b.check("CheckBox16", {80, 187, 220, 20}, QStringLiteral("画像はオリジナルを用いる"));
    auto *tables = b.check("CheckBox11", {80, 207, 360, 20}, QStringLiteral("Tabuloアイテムをテーブル形式で書き出す（通常は画像）"));
    b.check("CheckBox12", {100, 227, 340, 20}, QStringLiteral("Tabuloアイテムの背景色をアイテムの背景色とする"));
    b.check("CheckBox23", {40, 258, 220, 20}, QStringLiteral("ファイル名をタイトルにする"));
    b.check("CheckBox24", {40, 280, 400, 20}, QStringLiteral("書類の背景色をbgcolorとする（通常はウィンドウの背景色）"));

    page(QStringLiteral("テキスト出力"));
    b.group("GroupBox12", {30, 50, 280, 130}, QStringLiteral("書き出し時のテキストエンコーディング"));
    b.radio("RadioButton8", {45, 75, 220, 20}, QStringLiteral("ダイアログを表示して指定"));
    b.radio("RadioButton9", {45, 100, 80, 20}, QStringLiteral("固定"));
    b.popup("PopupMenu10", {135, 100, 130, 20}, rows("PopupMenu10"));
    b.label("StaticText13", {55, 130, 200, 20}, QStringLiteral("UTF-8,UTF-16時の付加情報"));
    b.check("CheckBox13", {50, 150, 90, 20}, QStringLiteral("BOM"));
    b.check("CheckBox25", {155, 150, 100, 20}, QStringLiteral("XMLタグ"));

    b.into(this);
    auto *defaults = b.button("PushButton1", {24, 325, 150, 24}, QStringLiteral("環境設定に合わせる"));
    auto *cancel = b.button("Cancel", {312, 325, 82, 24}, QStringLiteral("キャンセル"));
    auto *save = b.button("Save", {406, 325, 70, 24}, QStringLiteral("保存"));
    save->setDefault(true);
    save->setAutoDefault(true);

    connect(whole, &QRadioButton::clicked, this, [this] { handle([](BoardWinPrefFields &d) { RadioButton10_Action(d); }); });
    connect(slices, &QRadioButton::clicked, this, [this] { handle([](BoardWinPrefFields &d) { RadioButton11_Action(d); }); });
    connect(styles, &QCheckBox::clicked, this, [this] { handle([](BoardWinPrefFields &d) { CheckBox15_Action(d); }); });
    connect(tables, &QCheckBox::clicked, this, [this] { handle([](BoardWinPrefFields &d) { CheckBox11_Action(d); }); });
    connect(fontButton, &QPushButton::clicked, this, &BoardWinPref::BevelButton1_Action);
    connect(defaults, &QPushButton::clicked, this, [this] {
        bool sizeKnown = true;
        handle([&sizeKnown](BoardWinPrefFields &d) {
            const auto &s = gAppSettings();
            sizeKnown = SetDefault1(d, s.gPref, s.gPrefS);
        });
        if (!sizeKnown)
            gCautionDlg1(this, undefinedFontSizeMessage(), QString());
    });
    connect(save, &QPushButton::clicked, this, [this] {
        pullFields(this, m_d.f);
        m_d.pReturn = true;
        done(Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, &BoardWinPref::reject);
    showFields(this, m_d.f);
}

void BoardWinPref::showPage(int page)
{
    findChild<QTabWidget *>(QStringLiteral("TabPanel1"))->setCurrentIndex(page);
}

template <typename Handler>
void BoardWinPref::handle(Handler &&handler)
{
    pullFields(this, m_d.f);
    handler(m_d);
    showFields(this, m_d.f);
}

void BoardWinPref::BevelButton1_Action()
{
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
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    fields.pReturn = false;
    dialog.exec();
}

} // namespace pinloft
