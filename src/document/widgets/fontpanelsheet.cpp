/*
 * Lets the user pick one installed font, by full name or by narrowing a collection to a family and
 * a typeface. InitApp() fills the controls for the current font; after that a selection in one
 * list refills the next, so a change cascades from Listbox1 to Listbox3. A row of these lists is
 * an index into pFontC, pFontCF and pFontCT, which hold the raw names behind the shown ones, so
 * rows and names must be refilled together. While pInit is set, the refills record the matching
 * row instead of selecting it. The outcome is left in pReturn and pRetNameL.
 */
#include "document/widgets/fontpanelsheet.h"

#include "document/draw/fontcollections.h"
#include "document/draw/fontlist.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pinloft {

namespace {

QListWidget *makeList(const char *name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumHeight(170);
    return list;
}

} // namespace

FontPanelSheet::FontPanelSheet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontPanelSheet"));
    setWindowTitle(QStringLiteral("フォントの設定"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(466, 360);

    Label5 = new QLabel(QStringLiteral("フルネームリストは全てのフォントを含みますが、長大なため、探し出すのに手間取る場合があります。\n"
                                       "コレクションは視認性に優れますが、全てのフォントを網羅してはいません。"),
                        this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    QFont small = Label5->font();
    small.setPointSizeF(small.pointSizeF() * 10 / 12);
    Label5->setFont(small);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    RadioButton1 = new QRadioButton(QStringLiteral("フルネームリストから選択"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    PopupMenu1 = new QComboBox(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setMinimumWidth(300);
    PopupMenu1->setMaxVisibleItems(25);
    RadioButton2 = new QRadioButton(QStringLiteral("コレクションから選択"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));

    Listbox1 = makeList("Listbox1", this);
    Listbox2 = makeList("Listbox2", this);
    Listbox3 = makeList("Listbox3", this);

    PushButton1 = new QPushButton(QStringLiteral("キャンセル"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setAutoDefault(false);
    PushButton2 = new QPushButton(QStringLiteral("設定"), this);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label5);
    layout->addWidget(separator);
    layout->addWidget(RadioButton1);
    auto *popupRow = new QHBoxLayout;
    popupRow->addSpacing(25);
    popupRow->addWidget(PopupMenu1);
    popupRow->addStretch();
    layout->addLayout(popupRow);
    layout->addWidget(RadioButton2);
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("コレクション"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("ファミリー"), this), 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("書体"), this), 0, 2);
    lists->addWidget(Listbox1, 1, 0);
    lists->addWidget(Listbox2, 1, 1);
    lists->addWidget(Listbox3, 1, 2);
    lists->setColumnStretch(0, 118);
    lists->setColumnStretch(1, 176);
    lists->setColumnStretch(2, 128);
    layout->addLayout(lists, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PushButton1);
    buttons->addWidget(PushButton2);
    layout->addLayout(buttons);
    setTabOrder(Listbox1, Listbox2);
    setTabOrder(Listbox2, Listbox3);
    setTabOrder(Listbox3, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, PopupMenu1);
    setTabOrder(PopupMenu1, PushButton1);
    setTabOrder(PushButton1, PushButton2);

    // Setting a radio button from code acts as a click does.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SelectPart(true);
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SelectPart(false);
    });
    // This signal also comes when a click clears the selection, which the change methods answer by
    // restoring a row.
    connect(Listbox1, &QListWidget::itemSelectionChanged, this, &FontPanelSheet::Listbox1_Change);
    connect(Listbox2, &QListWidget::itemSelectionChanged, this, &FontPanelSheet::Listbox2_Change);
    connect(Listbox3, &QListWidget::itemSelectionChanged, this, &FontPanelSheet::Listbox3_Change);
    connect(PushButton1, &QPushButton::clicked, this, &FontPanelSheet::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &FontPanelSheet::PushButton2_Action);
}

FontPanelSheet *FontPanelSheet::instance(QWidget *parent)
{
    // Turns null when the sheet is deleted, by its parent for one, so the next call makes a new
    // sheet; the parent passed counts only then.
    static QPointer<FontPanelSheet> sheet;
    if (!sheet)
        sheet = new FontPanelSheet(parent);
    return sheet;
}

int FontPanelSheet::selectedRow(const QListWidget *list)
{
    // Asks for the selection and not the current row, which can stay set after the selection is
    // cleared.
    const QList<QListWidgetItem *> chosen = list->selectedItems();
    return chosen.isEmpty() ? -1 : list->row(chosen.first());
}

void FontPanelSheet::selectRow(QListWidget *list, int row)
{
    // Selection by program runs the list's change rule as a click does.
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        return;
    }
    // Silenced, since the change method would answer an empty selection by reselecting the
    // remembered row. Callers that want this fallback call the change method themselves.
    const QSignalBlocker quiet(list);
    list->clearSelection();
}

// Does nothing for an empty list, where even row 0 is out of range, so a change method that finds
// no selection cannot call itself without end.
void FontPanelSheet::reselect(QListWidget *list, int remembered)
{
    // A click beside the rows selects the row chosen before, where the list has it.
    if (remembered < list->count())
        selectRow(list, remembered);
}

void FontPanelSheet::InitApp(const QString &displayName)
{
    // Holds back the automatic selection in Listbox2 and Listbox3, so that a family not found
    // leaves them unselected and the sheet opens in full-name mode.
    pInit = true;
    const FontList::Names names = FontList::gFontNames();
    m_fontFull = names.gFontFull;
    m_fontFullL = names.gFontFullL;
    const QString postScriptName = InitFullName(displayName);
    GetFontInfo(postScriptName);
    InitCollection();
    // pIdx2 was set when InitCollection() selected the first collection; pIdx3 is set only by
    // selecting row pIdx2, so these selections must keep their order. Say the family is row 4 and
    // no face matches: pIdx3 is -1, selectRow() leaves Listbox3 unselected, and Listbox3_Change()
    // then falls back to row 0.
    if (pIdx2 >= 0) {
        selectRow(Listbox2, pIdx2);
        selectRow(Listbox3, pIdx3);
        if (pIdx3 < 0)
            Listbox3_Change();
        RadioButton2->setChecked(true);
    } else {
        RadioButton1->setChecked(true);
    }
    pInit = false;
    updateSetButton();
}

QString FontPanelSheet::InitFullName(const QString &displayName)
{
    // An unknown name keeps index 0, so the rest of the setup works from the first font. Of equal
    // names the last one counts.
    int remembered = 0;
    for (int i = 0; i < m_fontFullL.size(); ++i) {
        PopupMenu1->addItem(m_fontFullL.at(i));
        if (m_fontFullL.at(i) == displayName)
            remembered = i;
    }
    PopupMenu1->setCurrentIndex(remembered);
    return remembered < m_fontFull.size() ? m_fontFull.at(remembered) : QString();
}

void FontPanelSheet::GetFontInfo(const QString &postScriptName)
{
    const QString family = FontCollections::familyOfPostScriptName(postScriptName);
    pLFName = family.isEmpty() ? QString() : FontCollections::localizedNameForFamily(family);
    // Takes what follows the last hyphen: "Foo-Bold" gives "Bold", while "Foo" comes back whole. A
    // result equal to the family's localized name is no typeface and is cleared.
    pTFace = postScriptName.section(QLatin1Char('-'), -1);
    if (pLFName == pTFace)
        pTFace.clear();
}

void FontPanelSheet::InitCollection()
{
    {
        const QSignalBlocker quiet(Listbox1);
        for (const QString &raw : FontCollections::collectionNames()) {
            pFontC.append(raw);
            Listbox1->addItem(FontCollections::CollectionName(raw));
        }
    }
    pLB1Index = 0;
    // Done with signals on and pFontC complete: Listbox1_Change() runs from here, fills Listbox2
    // and leaves the match in pIdx2.
    selectRow(Listbox1, 0);
}

void FontPanelSheet::SetFamily()
{
    const int collection = selectedRow(Listbox1);
    const QList<FontCollections::Descriptor> descriptors =
        collection >= 0 && collection < pFontC.size() ? FontCollections::fontDescriptorsInCollection(pFontC.at(collection))
                                                      : QList<FontCollections::Descriptor>();
    QStringList shown;
    pFontCF.clear();
    if (Listbox1->item(collection) && Listbox1->item(collection)->text() == QStringLiteral("すべてのフォント")) {
        // Sorting brings the fonts of a family together, so comparing with the last entry is
        // enough to list each family once. The sort is stable, so the first descriptor in the
        // collection's order gives the shown name.
        QList<FontCollections::Descriptor> sorted = descriptors;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto &a, const auto &b) { return a.family < b.family; });
        for (const auto &d : sorted) {
            if (pFontCF.isEmpty() || pFontCF.last() != d.family) {
                pFontCF.append(d.family);
                shown.append(d.shownFamily);
            }
        }
    } else {
        // Other collections keep their own order, and only neighbouring repeats are dropped:
        // families A, A, B, A become the rows A, B, A.
        QString previous;
        for (const auto &d : descriptors) {
            if (d.family != previous) {
                pFontCF.append(d.family);
                shown.append(d.shownFamily);
            }
            previous = d.family;
        }
    }
    {
        const QSignalBlocker quiet(Listbox2);
        Listbox2->clear();
        Listbox2->addItems(shown);
    }
    // pLFName is a localized name, so it is looked for among the shown names and not in pFontCF.
    // The last such row wins; none gives -1.
    const int match = int(shown.lastIndexOf(pLFName));
    if (pInit) {
        pIdx2 = match;
        return;
    }
    selectRow(Listbox2, match);
    // Without a match no signal comes, so the change method is called by hand; it selects row
    // pLB2Index, which Listbox1_Change() has just set to 0.
    if (match < 0)
        Listbox2_Change();
}

void FontPanelSheet::SetTypeface(QListWidget *list, const QString &family)
{
    const QList<FontCollections::Member> members = FontCollections::availableMembersOfFontFamily(family);
    pFontCT.clear();
    int match = -1;
    {
        const QSignalBlocker quiet(list);
        list->clear();
        for (int i = 0; i < members.size(); ++i) {
            pFontCT.append(members.at(i).postScriptName);
            list->addItem(FontCollections::localizedNameForFamily(family, members.at(i).face));
            // Compares the raw face, not the localized name shown in the row.
            if (members.at(i).face == pTFace)
                match = i;
        }
    }
    if (pInit) {
        pIdx3 = match;
        return;
    }
    // As in SetFamily(): without a match Listbox3_Change() falls back to row pLB3Index, 0 by now.
    selectRow(list, match);
    if (match < 0)
        Listbox3_Change();
}

// Disabling the lists leaves their rows and selections alone, so switching back finds the earlier
// choice.
void FontPanelSheet::SelectPart(bool fullName)
{
    PopupMenu1->setEnabled(fullName);
    Listbox1->setEnabled(!fullName);
    Listbox2->setEnabled(!fullName);
    Listbox3->setEnabled(!fullName);
    updateSetButton();
}

QString FontPanelSheet::GetLocalFullName(const QString &postScriptName) const
{
    // Both lists use one index per font. A font that is not in the list gives an empty name.
    const qsizetype i = m_fontFull.indexOf(postScriptName);
    return i >= 0 && i < m_fontFullL.size() ? m_fontFullL.at(i) : QString();
}

void FontPanelSheet::Listbox1_Change()
{
    const int row = selectedRow(Listbox1);
    if (row < 0) {
        reselect(Listbox1, pLB1Index);
        return;
    }
    pLB1Index = row;
    // Reset before SetFamily(), whose fallback reads it; a row remembered from the former
    // collection would mean another family here.
    pLB2Index = 0;
    SetFamily();
    // With no family there is no row to fall back to, so Listbox2_Change() never refills Listbox3
    // and the old typefaces are cleared here.
    if (pFontCF.isEmpty()) {
        const QSignalBlocker quiet(Listbox3);
        Listbox3->clear();
    }
    updateSetButton();
}

void FontPanelSheet::Listbox2_Change()
{
    const int row = selectedRow(Listbox2);
    if (row < 0) {
        reselect(Listbox2, pLB2Index);
        return;
    }
    pLB2Index = row;
    pLB3Index = 0;
    if (pFontCF.isEmpty() || row >= pFontCF.size()) {
        const QSignalBlocker quiet(Listbox3);
        Listbox3->clear();
    } else {
        SetTypeface(Listbox3, pFontCF.at(row));
    }
    updateSetButton();
}

void FontPanelSheet::Listbox3_Change()
{
    const int row = selectedRow(Listbox3);
    if (row < 0) {
        reselect(Listbox3, pLB3Index);
        return;
    }
    pLB3Index = row;
    updateSetButton();
}

void FontPanelSheet::updateSetButton()
{
    // In collection mode "設定" needs a typeface to give back.
    const int typeface = selectedRow(Listbox3);
    PushButton2->setEnabled(RadioButton1->isChecked() || (typeface >= 0 && typeface < pFontCT.size()));
}

void FontPanelSheet::PushButton1_Action()
{
    reject();
}

void FontPanelSheet::reject()
{
    // Set here and not in PushButton1_Action(), because Escape and closing the window reach
    // reject() without the button.
    pReturn = false;
    QDialog::reject();
}

void FontPanelSheet::PushButton2_Action()
{
    if (RadioButton1->isChecked()) {
        pRetNameL = PopupMenu1->currentText();
    } else {
        // The same test as in updateSetButton(); without a typeface the sheet stays open and the
        // outcome is untouched.
        const int typeface = selectedRow(Listbox3);
        if (typeface < 0 || typeface >= pFontCT.size())
            return;
        pRetNameL = GetLocalFullName(pFontCT.at(typeface));
    }
    pReturn = true;
    done(QDialog::Accepted);
}

} // namespace pinloft
