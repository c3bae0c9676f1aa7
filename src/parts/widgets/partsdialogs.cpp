/*
 * Builds and runs the two modal sheets of the palette, one for its own settings and one for a
 * single entry. Each entry function at the end fills a plain fields struct, lets the dialog work
 * on it by reference, runs the sheet and hands the struct to the matching apply function. pReturn
 * in that struct, not the dialog's result code, carries the user's decision. Control values move
 * with pullFields and showFields, so code that reads the struct has to pull first and code that
 * changes it has to show afterwards.
 */
#include "parts/widgets/partsdialogs.h"

#include "common/globals.h"
#include "common/userinteraction.h"
#include "common/widgets/backgroundswatch.h"
#include "common/widgets/clrcanvas.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/numtextfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace pinloft {

namespace {

// With a parent only that window is blocked, without one the whole application. The disabler lives
// until exec returns, so it covers the sheet's entire run. Both callers ignore the result and read
// pReturn.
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
    // CustomizeWindowHint drops the default title bar buttons and the title hint brings back the
    // title alone, so the sheet is left by its buttons or the keyboard.
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this);
    auto *column = fixedColumn(this);
    auto *form = new QGridLayout;
    form->addWidget(b.label("StaticText3", QStringLiteral("フォント名")), 0, 0);
    auto *fonts = b.popup("PopupMenu3", {});
    form->addWidget(fonts, 0, 1, 1, 2);
    form->addWidget(b.label("StaticText4", QStringLiteral("フォントサイズ")), 1, 0);
    auto *sizes = b.popup("PopupMenu4", {});
    form->addWidget(sizes, 1, 1);
    form->addWidget(b.label("StaticText2", QStringLiteral("背景色")), 2, 0);
    ClrCanvas *swatch = b.swatch("Canvas1");
    swatch->setFixedSize(25, 18);
    form->addWidget(swatch, 2, 1, Qt::AlignLeft);
    form->setColumnStretch(2, 1);
    column->addLayout(form);
    auto *cancel = b.button("PushButton1", QStringLiteral("キャンセル"));
    auto *save = b.button("PushButton2", QStringLiteral("保存"));
    column->addLayout(buttonRow({}, {cancel, save}));
    save->setDefault(true);
    setTabOrder(save, cancel);
    setTabOrder(cancel, fonts);
    setTabOrder(fonts, sizes);
    connect(save, &QPushButton::clicked, this, &PartsWinPref::accept);
    connect(cancel, &QPushButton::clicked, this, &PartsWinPref::reject);
    // Comes last because the controls must exist before the fields can be shown in them; the
    // popups above are created without rows.
    showFields(this, m_d.f);
}

// This sheet reads its controls back only here, so the pull has to come before done() ends the
// sheet.
void PartsWinPref::accept()
{
    pullFields(this, m_d.f);
    m_d.pReturn = true;
    done(Accepted);
}

// The cancel button and the Escape key both end here. The controls are not pulled, so their edits
// stay behind in the widgets.
void PartsWinPref::reject()
{
    m_d.pReturn = false;
    done(Rejected);
}

ItemInfoDlg::ItemInfoDlg(ItemInfoDlgFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("ItemInfoDlg"));
    setWindowTitle(QStringLiteral("アイテムの設定"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this);
    auto *column = fixedColumn(this);
    column->addLayout(formRow({b.label("StaticText1", {}), b.label("StaticText7", {})}));
    auto *place = new QGridLayout;
    place->addWidget(rightAligned(b.label("StaticText2", QStringLiteral("始点座標x :"))), 0, 0);
    QWidget *x = b.number("EditField1", true);
    place->addWidget(x, 0, 1);
    place->addWidget(rightAligned(b.label("StaticText3", QStringLiteral("始点座標y :"))), 0, 2);
    QWidget *y = b.number("EditField2", true);
    place->addWidget(y, 0, 3);
    place->addWidget(rightAligned(b.label("StaticText4", QStringLiteral("幅 :"))), 1, 0);
    QWidget *w = b.number("EditField3");
    place->addWidget(w, 1, 1);
    place->addWidget(rightAligned(b.label("StaticText5", QStringLiteral("高さ :"))), 1, 2);
    QWidget *h = b.number("EditField4");
    place->addWidget(h, 1, 3);
    labelFields(*this, {{"StaticText2", "EditField1"}, {"StaticText3", "EditField2"}, {"StaticText4", "EditField3"},
                        {"StaticText5", "EditField4"}});
    place->addWidget(rightAligned(b.label("StaticText8", QStringLiteral("倍率 :"))), 2, 0);
    place->addWidget(b.popup("PopupMenu1", {}), 2, 1);
    auto *fit = b.button("PushButton3", QStringLiteral("サイズを画像に合わせる"));
    place->addWidget(fit, 2, 2, 1, 2);
    auto *vertical = b.check("CheckBox2", QStringLiteral("縦書き"));
    place->addWidget(vertical, 3, 1, 1, 3);
    place->setColumnStretch(4, 1);
    column->addLayout(place);
    column->addWidget(b.separator("Separator1"));
    const auto [frame, frameOn, frameOff] = frameChoice(b);
    auto *swatch = new BackgroundSwatch(m_d.pColor, this);
    swatch->setObjectName(QStringLiteral("Canvas1"));
    swatch->setFixedSize(35, 20);
    auto *looks = formRow({frame, b.label("StaticText6", QStringLiteral("背景色 :")), swatch, nullptr});
    looks->setAlignment(swatch, Qt::AlignBottom);
    // Index 1 is the caption's place in the row above; a widget added before it would receive this
    // alignment instead.
    looks->itemAt(1)->setAlignment(Qt::AlignBottom);
    column->addLayout(looks);
    auto *lock = b.check("CheckBox1", QStringLiteral("ロック"));
    auto *cancel = b.button("PushButton1", QStringLiteral("キャンセル"));
    auto *set = b.button("PushButton2", QStringLiteral("設定"));
    column->addLayout(buttonRow({lock}, {cancel, set}));
    set->setDefault(true);
    setTabOrder(x, y);
    setTabOrder(y, w);
    setTabOrder(w, h);

    // These connections use clicked, which Qt emits for the user's action but not when code sets a
    // check state. showFields can therefore update the buttons without starting another handler.
    connect(fit, &QPushButton::clicked, this, [this] { handle([this](ItemInfoDlgFields &d) { ItemInfo_PushButton3(d, this); }); });
    connect(frameOn, &QRadioButton::clicked, this, [this] { handle([](ItemInfoDlgFields &d) { ItemInfo_RadioButton1(d); }); });
    connect(frameOff, &QRadioButton::clicked, this, [this] { handle([](ItemInfoDlgFields &d) { ItemInfo_RadioButton2(d); }); });
    connect(lock, &QCheckBox::clicked, this, [this](bool on) { handle([on](ItemInfoDlgFields &d) { ItemInfo_CheckBox1(d, on); }); });
    connect(vertical, &QCheckBox::clicked, this, [this](bool on) { handle([on](ItemInfoDlgFields &d) { ItemInfo_CheckBox2(d, on); }); });
    swatch->clicked = [this, swatch] {
        handle([this](ItemInfoDlgFields &d) { ItemInfo_Canvas1(d, this); });
        // pColor lies outside the f that showFields mirrors, so the swatch has to be repainted
        // separately.
        swatch->update();
    };
    connect(set, &QPushButton::clicked, this, &ItemInfoDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &ItemInfoDlg::reject);
    showFields(this, m_d.f);
}

// Runs one handler between a pull and a show. The pull comes first so that a width just typed, say
// 200, is in the struct before the handler works and is not overwritten by an older value when the
// fields are shown again.
template <typename Handler>
void ItemInfoDlg::handle(Handler &&handler)
{
    pullFields(this, m_d.f);
    handler(m_d);
    showFields(this, m_d.f);
}

void ItemInfoDlg::accept()
{
    // Going through handle picks up the last typed values before the handler turns the fields into
    // results and sets pReturn.
    handle([](ItemInfoDlgFields &d) { ItemInfo_PushButton2(d); });
    done(Accepted);
}

void ItemInfoDlg::reject()
{
    // Earlier clicks may already have changed the struct, so this flag is what marks those values
    // as not confirmed.
    m_d.pReturn = false;
    done(Rejected);
}

bool GenPartsDlg(ClipSet &palette, QWidget *parent)
{
    // The dialog keeps a reference to fields, so fields is declared first and outlives it.
    PartsWinPrefFields fields = GenPartsDlgFill(palette, QFontDatabase::families(), gDefFont, parent);
    PartsWinPref dialog(fields, parent);
    fields.pReturn = false;
    runSheet(dialog, parent);
    // Runs after a cancel as well; pReturn inside fields tells the two cases apart.
    GenPartsDlgApply(fields, palette);
    return fields.pReturn;
}

// The sheet edits a copy of the entry's values, and part is written only after it closes. The
// reference must therefore stay valid while the sheet runs its event loop.
bool GenItemDlg(ClipSet &palette, PartEntry &part, QWidget *parent)
{
    ItemInfoDlgFields fields = GenItemDlgFill(palette, part);
    ItemInfoDlg dialog(fields, parent);
    // Starts as false, so a sheet that ends without accept() counts as cancelled.
    fields.pReturn = false;
    runSheet(dialog, parent);
    GenItemDlgApply(fields, part);
    return fields.pReturn;
}

} // namespace pinloft
