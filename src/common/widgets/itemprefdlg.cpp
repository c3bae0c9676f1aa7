/*
 * Edits one item's settings in a fields object owned by the caller, with a common upper part and a
 * stacked panel for what differs by kind of item. Clicks go through handle, which pulls the
 * widgets into the fields, lets an ItemPref_ function change them and shows everything again,
 * including the page. run opens the dialog modally, and the caller reads the result from the same
 * fields afterwards.
 */
#include "common/widgets/itemprefdlg.h"

#include "common/cautiondlg.h"
#include "common/widgets/backgroundswatch.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/numtextfield.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace pinloft {

// Fills the form from top to bottom and shows the fields last, when the controls they name exist.
// Labels and popups made empty here get their contents at that point. The fields are held by
// reference and must outlive the dialog.
ItemPrefDlg::ItemPrefDlg(ItemPrefDlgFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("ItemPrefDlg"));
    setWindowTitle(QStringLiteral("アイテムの設定"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this);
    auto *column = fixedColumn(this);
    column->addLayout(formRow({b.label("StaticText1", {}), b.label("StaticText7", {})}));
    column->addLayout(formRow({b.label("StaticText9", QStringLiteral("グループ :")), b.popup("PopupMenu2", {}), nullptr}));
    auto *place = new QGridLayout;
    place->addWidget(rightAligned(b.label("StaticText2", QStringLiteral("始点座標x :"))), 0, 0);
    place->addWidget(b.number("EditField1", true), 0, 1);
    place->addWidget(rightAligned(b.label("StaticText3", QStringLiteral("始点座標y :"))), 0, 2);
    place->addWidget(b.number("EditField2", true), 0, 3);
    place->addWidget(rightAligned(b.label("StaticText4", QStringLiteral("幅 :"))), 1, 0);
    place->addWidget(b.number("EditField3"), 1, 1);
    place->addWidget(rightAligned(b.label("StaticText5", QStringLiteral("高さ :"))), 1, 2);
    place->addWidget(b.number("EditField4"), 1, 3);
    place->setColumnStretch(4, 1);
    column->addLayout(place);
    const auto [frame, frameOn, frameOff] = frameChoice(b);
    auto *swatch = new BackgroundSwatch(m_d.pColor, this);
    swatch->setObjectName(QStringLiteral("Canvas1"));
    swatch->setFixedSize(35, 20);
    auto *lock = b.check("CheckBox1", QStringLiteral("ロック"));
    auto *looks = formRow({frame, b.label("StaticText6", QStringLiteral("背景色 :")), swatch, lock, nullptr});
    // The group box is taller than its neighbours, which are set on its lower edge instead of
    // being centred.
    looks->setAlignment(swatch, Qt::AlignBottom);
    // The label has no variable, so it is reached by position: item 0 is the frame box, item 1
    // this label. A widget inserted before it in the row would shift the index.
    looks->itemAt(1)->setAlignment(Qt::AlignBottom);
    looks->setAlignment(lock, Qt::AlignBottom);
    column->addLayout(looks);
    column->addWidget(b.separator("Separator1"));

    PagePanel1 = new QStackedWidget(this);
    PagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    // Page 0 is blank. The order of the addWidget calls fixes the numbers that the fields' page
    // uses: 1 text, 2 picture, 3 link.
    PagePanel1->addWidget(new QWidget(PagePanel1));
    auto *textPage = new QWidget(PagePanel1);
    // From here the builder makes its controls inside the page, so they show and hide with it.
    // Names must still be unique across the pages, because the fields are matched by name over the
    // whole dialog.
    b.into(textPage);
    auto *vertical = b.check("CheckBox2", QStringLiteral("縦書き"));
    auto *fullWidth = b.check("CheckBox3", QStringLiteral("半角英数を全角で表示"));
    auto *textColumn = new QVBoxLayout(textPage);
    textColumn->addLayout(formRow({vertical, fullWidth, nullptr}));
    textColumn->addWidget(b.check("CheckBox4", QStringLiteral("スムージング（背景色が無色の場合のみ設定可）")));
    textColumn->addStretch(1);
    PagePanel1->addWidget(textPage);
    auto *picturePage = new QWidget(PagePanel1);
    b.into(picturePage);
    auto *change1 = b.button("PushButton4", QStringLiteral("変更..."));
    auto *fit = b.button("PushButton3", QStringLiteral("サイズを画像に合わせる"));
    auto *pictureColumn = new QVBoxLayout(picturePage);
    pictureColumn->addLayout(formRow({b.label("StaticText10", QStringLiteral("リンク先")), nullptr, change1}));
    // Read-only lets the user select and copy the path but not type; the text changes through the
    // handler behind the change button. setReadOnly returns nothing, so the field is fetched by
    // name for the layout.
    b.field("EditField5")->setReadOnly(true);
    pictureColumn->addWidget(picturePage->findChild<QWidget *>(QStringLiteral("EditField5")));
    pictureColumn->addLayout(formRow({b.label("StaticText8", QStringLiteral("倍率 :")), b.popup("PopupMenu1", itemScaleRows()), nullptr, fit}));
    pictureColumn->addStretch(1);
    PagePanel1->addWidget(picturePage);
    auto *linkPage = new QWidget(PagePanel1);
    b.into(linkPage);
    auto *change2 = b.button("PushButton5", QStringLiteral("変更..."));
    auto *linkColumn = new QVBoxLayout(linkPage);
    linkColumn->addLayout(formRow({b.label("StaticText11", QStringLiteral("リンク先")), nullptr, change2}));
    b.field("EditField6")->setReadOnly(true);
    linkColumn->addWidget(linkPage->findChild<QWidget *>(QStringLiteral("EditField6")));
    linkColumn->addLayout(formRow({b.label("StaticText12", QStringLiteral("テキストエンコーディング :")),
                                   b.popup("PopupMenu3", itemEncodingRows()), nullptr}));
    linkColumn->addStretch(1);
    PagePanel1->addWidget(linkPage);
    for (QWidget *page : {textPage, picturePage, linkPage})
        page->layout()->setContentsMargins(4, 4, 4, 4);
    PagePanel1->setMinimumWidth(340);
    column->addWidget(PagePanel1);

    // Points the builder back at the dialog; otherwise the closing buttons would be created as
    // children of the link page.
    b.into(this);
    auto *cancel = b.button("PushButton1", QStringLiteral("キャンセル"));
    auto *set = b.button("PushButton2", QStringLiteral("設定"));
    column->addLayout(buttonRow({}, {cancel, set}));

    // Done after the pages are built, as both ends of a pair must exist. Each pair shares a
    // parent: the first four are in the dialog itself, the last two on their own pages.
    labelFields(*this, {{"StaticText2", "EditField1"}, {"StaticText3", "EditField2"}, {"StaticText4", "EditField3"},
                        {"StaticText5", "EditField4"}, {"StaticText10", "EditField5"}, {"StaticText11", "EditField6"}});
    setTabOrder(findChild<QWidget *>(QStringLiteral("EditField1")), findChild<QWidget *>(QStringLiteral("EditField2")));
    setTabOrder(findChild<QWidget *>(QStringLiteral("EditField2")), findChild<QWidget *>(QStringLiteral("EditField3")));
    setTabOrder(findChild<QWidget *>(QStringLiteral("EditField3")), findChild<QWidget *>(QStringLiteral("EditField4")));

    // clicked comes from the user's action and not from setChecked, so showValues can set the
    // buttons without running these handlers again.
    connect(frameOn, &QRadioButton::clicked, this, [this] { handle([](ItemPrefDlgFields &d) { ItemPref_RadioButton(d, true); }); });
    connect(frameOff, &QRadioButton::clicked, this, [this] { handle([](ItemPrefDlgFields &d) { ItemPref_RadioButton(d, false); }); });
    connect(lock, &QCheckBox::clicked, this, [this](bool on) { handle([on](ItemPrefDlgFields &d) { ItemPref_CheckBox1(d, on); }); });
    connect(vertical, &QCheckBox::clicked, this, [this](bool on) { handle([on](ItemPrefDlgFields &d) { ItemPref_CheckBox2(d, on); }); });
    connect(fullWidth, &QCheckBox::clicked, this, [this](bool on) { handle([on](ItemPrefDlgFields &d) { ItemPref_CheckBox3(d, on); }); });
    swatch->clicked = [this, swatch] {
        handle([this](ItemPrefDlgFields &d) { ItemPref_Canvas1(d, this); });
        // The handler may have changed the colour, and showFields does not repaint this swatch, so
        // it is asked to redraw here.
        swatch->update();
    };
    connect(fit, &QPushButton::clicked, this, [this] {
        QString message;
        // The message is carried out through the capture, because handle returns nothing. The
        // fields are already shown again when the caution appears, and an empty message means
        // there is nothing to report.
        handle([&message](ItemPrefDlgFields &d) { message = ItemPref_PushButton3(d); });
        if (!message.isEmpty())
            gCautionDlg1(this, message, QString());
    });
    // The picture and link pages each have their own change button, and both lead to the same
    // handler. The dialog is passed along for it to use as a parent widget.
    for (QPushButton *change : {change1, change2})
        connect(change, &QPushButton::clicked, this, [this] { handle([this](ItemPrefDlgFields &d) { ItemPref_FileOpen(d, this); }); });
    connect(set, &QPushButton::clicked, this, [this] {
        // Accepting has no refusal path: the handler gets the last pulled entries, and the dialog
        // closes whatever they hold.
        handle([](ItemPrefDlgFields &d) { ItemPref_PushButton2(d); });
        done(Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, &ItemPrefDlg::reject);
    showValues();
}

void ItemPrefDlg::showValues()
{
    showFields(this, m_d.f);
    // The page is brought into the range of the four pages, so -1 shows the blank page 0 and 7
    // shows page 3. An index outside the stack would be ignored by Qt and leave the former page in
    // view.
    PagePanel1->setCurrentIndex(int(std::clamp<qint64>(m_d.page, 0, 3)));
}

// Pulling first gives the handler the entries typed so far and keeps the show afterwards from
// putting old values over them. The handler must leave its changes in the fields, since changes
// made to the widgets alone would be overwritten by showValues.
template <typename Handler>
void ItemPrefDlg::handle(Handler &&handler)
{
    pullFields(this, m_d.f);
    handler(m_d);
    showValues();
}

// Reached from the cancel button and from Escape. Handlers have been writing to the caller's
// fields all along and nothing is rolled back, so pReturn is what tells the caller to disregard
// them.
void ItemPrefDlg::reject()
{
    m_d.pReturn = false;
    done(Rejected);
}

// Returns only after the dialog has closed. With a parent it blocks that window, without one the
// whole application.
void ItemPrefDlg::run(ItemPrefDlgFields &fields, QWidget *parent)
{
    ItemPrefDlg dialog(fields, parent);
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Starts from "not accepted", so a true value left in reused fields cannot survive a cancelled
    // run.
    fields.pReturn = false;
    dialog.exec();
}

} // namespace pinloft
