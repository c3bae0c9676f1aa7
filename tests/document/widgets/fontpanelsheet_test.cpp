// The font chooser sheet on this machine's fonts (fontconfig): the collections, the
// preselection of the current font and the two ways of choosing.
#include "document/draw/fontcollections.h"
#include "document/draw/fontlist.h"
#include "document/widgets/fontpanelsheet.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

struct FontSheet : ::testing::Test {
    void SetUp() override
    {
        FontList::resetForTest();
        FontList::gFontListInitFull();
        names = FontList::gFontNames();
        if (!names.gFontFull.contains(QStringLiteral("NotoSansCJKjp-Bold")))
            GTEST_SKIP() << "Noto Sans CJK JP is not installed";
    }
    QString displayName(const char *postScriptName) const
    {
        return FontList::gFontLocalName(QLatin1String(postScriptName));
    }
    static QString selected(const QListWidget *list)
    {
        const auto items = list->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
    FontList::Names names;
};

} // namespace

TEST_F(FontSheet, CollectionsByFontconfig)
{
    const QStringList raw = FontCollections::collectionNames();
    QStringList shown;
    for (const QString &name : raw)
        shown << FontCollections::CollectionName(name);
    EXPECT_EQ(shown, (QStringList{"すべてのフォント", "日本語", "等幅"}));
    EXPECT_EQ(FontCollections::CollectionName(QStringLiteral(":lang=ko")), QStringLiteral(":lang=ko"));

    // A family's fonts stand together; the Japanese collection holds Japanese fonts only.
    const auto japanese = FontCollections::fontDescriptorsInCollection(QStringLiteral(":lang=ja"));
    QStringList families;
    for (const auto &d : japanese)
        if (families.isEmpty() || families.last() != d.family)
            families << d.family;
    EXPECT_EQ(families.size(), QSet<QString>(families.begin(), families.end()).size());
    EXPECT_TRUE(families.contains(QStringLiteral("Noto Sans CJK JP")));
    EXPECT_FALSE(families.contains(QStringLiteral("DejaVu Sans")));

    const auto members = FontCollections::availableMembersOfFontFamily(QStringLiteral("Noto Sans CJK JP"));
    QStringList faces;
    for (const auto &m : members)
        faces << m.face;
    EXPECT_TRUE(faces.contains(QStringLiteral("Regular")) && faces.contains(QStringLiteral("Bold")));
    EXPECT_LT(faces.indexOf(QStringLiteral("Regular")), faces.indexOf(QStringLiteral("Bold")));
    EXPECT_EQ(FontCollections::familyOfPostScriptName(QStringLiteral("NotoSansCJKjp-Bold")),
              QStringLiteral("Noto Sans CJK JP"));
    EXPECT_TRUE(FontCollections::familyOfPostScriptName(QStringLiteral("NoSuchFont-Bold")).isEmpty());
    if (FontCollections::familyOfPostScriptName(QStringLiteral("IPAGothic")) == u"IPAGothic")
        EXPECT_EQ(FontCollections::localizedNameForFamily(QStringLiteral("IPAGothic")), QStringLiteral("IPAゴシック"));
}

TEST_F(FontSheet, OpensOnTheCurrentFontAndGivesItsDisplayNameBack)
{
    const QString bold = displayName("NotoSansCJKjp-Bold");
    FontPanelSheet sheet;
    sheet.InitApp(bold);
    EXPECT_TRUE(sheet.RadioButton2->isChecked()); // its family is in the first collection
    EXPECT_FALSE(sheet.PopupMenu1->isEnabled());
    EXPECT_TRUE(sheet.Listbox2->isEnabled());
    EXPECT_EQ(selected(sheet.Listbox1), QStringLiteral("すべてのフォント"));
    EXPECT_EQ(selected(sheet.Listbox2), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(selected(sheet.Listbox3), QStringLiteral("Bold"));
    EXPECT_EQ(sheet.PopupMenu1->currentText(), bold);
    // A picture of the sheet where PINLOFT_DIALOG_SHOTS names a folder.
    const QString shots = qEnvironmentVariable("PINLOFT_DIALOG_SHOTS");
    if (!shots.isEmpty()) {
        sheet.show();
        QCoreApplication::sendPostedEvents();
        sheet.grab().save(shots + QStringLiteral("/fontpanelsheet.png"));
    }

    // Another typeface of the family.
    const QList<QListWidgetItem *> regular = sheet.Listbox3->findItems(QStringLiteral("Regular"), Qt::MatchExactly);
    ASSERT_EQ(regular.size(), 1);
    sheet.Listbox3->setCurrentItem(regular.first());
    sheet.PushButton2->click();
    EXPECT_TRUE(sheet.pReturn);
    EXPECT_EQ(sheet.pRetNameL, displayName("NotoSansCJKjp-Regular"));
}

TEST_F(FontSheet, SelectionRules)
{
    FontPanelSheet sheet;
    sheet.InitApp(displayName("NotoSansCJKjp-Bold"));
    // A click beside the rows leaves the row chosen before.
    sheet.Listbox2->clearSelection();
    EXPECT_EQ(selected(sheet.Listbox2), QStringLiteral("Noto Sans CJK JP"));
    sheet.Listbox3->clearSelection();
    EXPECT_EQ(selected(sheet.Listbox3), QStringLiteral("Bold"));

    // Another collection keeps the current family where it has it, and its face.
    sheet.Listbox1->setCurrentRow(1);
    EXPECT_EQ(selected(sheet.Listbox1), QStringLiteral("日本語"));
    EXPECT_EQ(selected(sheet.Listbox2), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(selected(sheet.Listbox3), QStringLiteral("Bold"));
    // One without it starts on its first family, and that family on its first typeface
    // unless one has the current face.
    sheet.Listbox1->setCurrentRow(2);
    EXPECT_EQ(sheet.Listbox2->currentRow(), 0);
    EXPECT_FALSE(selected(sheet.Listbox3).isEmpty());
    EXPECT_TRUE(sheet.PushButton2->isEnabled());
}

TEST_F(FontSheet, UnknownFontOpensOnTheFirstFontAndCancelLeavesTheField)
{
    FontPanelSheet sheet;
    sheet.InitApp(QStringLiteral("ヒラギノ角ゴ ProN W3"));
    EXPECT_EQ(sheet.PopupMenu1->currentIndex(), 0);
    EXPECT_EQ(sheet.PopupMenu1->count(), names.gFontFullL.size());
    // The first font's family is among all fonts: the sheet shows it there.
    const QString family = FontCollections::familyOfPostScriptName(names.gFontFull.at(0));
    EXPECT_EQ(selected(sheet.Listbox2), FontCollections::localizedNameForFamily(family));

    // The full list: the popup instead of the lists; "設定" gives the popup's text.
    sheet.RadioButton1->setChecked(true);
    EXPECT_TRUE(sheet.PopupMenu1->isEnabled());
    EXPECT_FALSE(sheet.Listbox1->isEnabled() || sheet.Listbox2->isEnabled() || sheet.Listbox3->isEnabled());
    sheet.PopupMenu1->setCurrentIndex(2);
    sheet.PushButton2->click();
    EXPECT_TRUE(sheet.pReturn);
    EXPECT_EQ(sheet.pRetNameL, names.gFontFullL.at(2));

    FontPanelSheet other;
    other.InitApp(names.gFontFullL.at(0));
    other.PushButton1->click();
    EXPECT_FALSE(other.pReturn);
    EXPECT_TRUE(other.pRetNameL.isEmpty());
}
