// Every field a dialog offers for typing is heard by a name: screen readers say "text 200" of a
// field without one. The test walks each dialog whole (the pages not shown too), so a field
// added without a label fails here.
#include "binder/widgets/bindwinpref.h"
#include "binder/widgets/filenamedlg.h"
#include "binder/widgets/filenewdlg.h"
#include "common/widgets/boardwinpref.h"
#include "common/widgets/colordlg.h"
#include "common/widgets/figureprefdlg.h"
#include "common/widgets/finddlg.h"
#include "common/widgets/itemprefdlg.h"
#include "common/widgets/previewgdlg.h"
#include "common/widgets/seldeldlg.h"
#include "parts/widgets/partsdialogs.h"
#include "prefs/widgets/prefdlg.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// The fields of a window the user types into; the editing line of a combo or spin box is the
// box's own part, heard as the box.
QList<QWidget *> typingFields(QWidget &window)
{
    QList<QWidget *> fields;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        const bool partOfBox = qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget());
        if ((qobject_cast<QLineEdit *>(w) && !partOfBox) || qobject_cast<QAbstractSpinBox *>(w))
            fields.append(w);
    }
    return fields;
}

TEST(FieldNames, EveryFieldOfEveryDialogIsHeardByItsLabel)
{
    ItemPrefDlgFields item = ItemPrefDlgFields::initial();
    FigurePrefDlgFields figure = FigurePrefDlgFields::initial();
    BoardWinPrefFields board = BoardWinPrefFields::initial();
    SelDelDlgFields selDel = SelDelDlgFields::initial();
    PartsWinPrefFields parts = PartsWinPrefFields::initial();
    ItemInfoDlgFields info = ItemInfoDlgFields::initial();
    const std::pair<const char *, std::function<std::unique_ptr<QWidget>()>> dialogs[] = {
        {"item settings", [&] { return std::make_unique<ItemPrefDlg>(item); }},
        {"figure settings", [&] { return std::make_unique<FigurePrefDlg>(figure); }},
        {"find", [] { return std::make_unique<FindDlg>(); }},
        {"document settings", [&] { return std::make_unique<BoardWinPref>(board); }},
        {"delete by condition", [&] { return std::make_unique<SelDelDlg>(selDel); }},
        {"picture export", [] { return std::make_unique<PreviewGDlg>(); }},
        {"colours", [] { return std::make_unique<ColorDlg>(); }},
        {"preferences", [] { return std::make_unique<PrefDlg>(PrefDlgContext{}); }},
        {"binder settings", [] { return std::make_unique<BindWinPref>(); }},
        {"binder file name", [] { return std::make_unique<FileNameDlg>(); }},
        {"new binder document", [] { return std::make_unique<FileNewDlg>(); }},
        {"parts settings", [&] { return std::make_unique<PartsWinPref>(parts); }},
        {"part information", [&] { return std::make_unique<ItemInfoDlg>(info); }},
    };
    // Some fields by the name heard: the label's text, or the row and the column of a field
    // that shares its label.
    const struct {
        std::string dialog;
        const char *field;
        QString name;
    } heardAs[] = {
        {"item settings", "EditField3", QStringLiteral("幅 :")},
        {"find", "EditField1", QStringLiteral("検索文字列")},
        {"document settings", "TextField1", QStringLiteral("フォント名")},
        {"preferences", "EditField4", QStringLiteral("B5 幅")},
        {"preferences", "EditField1", QStringLiteral("所有者名：")},
        {"preferences", "EditField13", QStringLiteral("大きさ 高さ")},
        {"preferences", "EditField16", QStringLiteral("最小サイズ 幅")},
        {"preferences", "PopupMenu1", QStringLiteral("フォルダ名：")},
    };
    int walked = 0;
    for (const auto &[title, make] : dialogs) {
        const std::unique_ptr<QWidget> dialog = make();
        for (const auto &c : heardAs) {
            if (c.dialog != title)
                continue;
            auto *field = dialog->findChild<QWidget *>(QLatin1String(c.field));
            ASSERT_NE(field, nullptr) << c.field;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name).toStdString(), c.name.toStdString())
                << title << " " << c.field;
        }
        for (QWidget *field : typingFields(*dialog)) {
            ++walked;
            QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(field);
            ASSERT_NE(heard, nullptr) << title;
            EXPECT_FALSE(heard->text(QAccessible::Name).trimmed().isEmpty())
                << title << ": " << field->objectName().toStdString() << " in "
                << (field->parentWidget() ? field->parentWidget()->objectName().toStdString() : "");
        }
    }
    EXPECT_GT(walked, 40);
}

} // namespace
