// Page 1, "一般": what the program does when it starts, and the document folder.
#include "prefs/widgets/prefcontrols.h"
#include "common/widgets/formbuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pinloft {

using namespace prefui;

namespace {

// A path popup with its "設定..." and "クリア" buttons.
QHBoxLayout *pathRow(QWidget *parent, const char *popupName, const char *setName, const char *clearName)
{
    auto *row = new QHBoxLayout;
    QComboBox *path = popup(parent, popupName, {});
    // With this policy the width hint comes from the 24 characters set below and not from the
    // longest entry, so a long path can't widen the page.
    path->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    path->setMinimumContentsLength(24);
    row->addWidget(path, 1);
    row->addWidget(button(parent, setName, QStringLiteral("設定...")));
    row->addWidget(button(parent, clearName, QStringLiteral("クリア")));
    return row;
}

} // namespace

QWidget *buildGeneralPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 16, 40, 0);

    QGroupBox *startup = group(page, "GroupBox7", QStringLiteral("起動時"));
    auto *choices = new QVBoxLayout(startup);
    choices->addWidget(radio(startup, "RadioButton3", QStringLiteral("新規書類を開く")));
    choices->addWidget(radio(startup, "RadioButton4", QStringLiteral("特定の書類を開く（書類フォルダ指定時のみ可）")));
    auto *document = pathRow(startup, "PopupMenu2", "SetBoard", "SetBoardClr");
    // Inserted at index 0, the gap comes before the popup and sets the row under the radio button
    // it belongs to.
    document->insertSpacing(0, 20);
    choices->addLayout(document);
    choices->addWidget(radio(startup, "RadioButton5", QStringLiteral("オープンダイアログを表示")));
    choices->addWidget(radio(startup, "RadioButton6", QStringLiteral("何もしない")));
    choices->addWidget(radio(startup, "RadioButton20", QStringLiteral("終了時の状態を復元")));
    layout->addWidget(startup);

    layout->addWidget(check(page, "CheckFolder", QStringLiteral("書類を特定のフォルダ内に作成する")));
    auto *folder = pathRow(page, "PopupMenu1", "SetFolder", "SetFolderClr");
    // The popup has to exist under the page before findChild can return it, so this comes after
    // pathRow. The row hands back only a layout, hence the search by name.
    folder->insertWidget(0, labelField(label(page, QStringLiteral("フォルダ名：")), page->findChild<QComboBox *>(QStringLiteral("PopupMenu1"))));
    // Each insertion at 0 pushes the earlier ones right, so the label must go in first: the row
    // ends up as gap, label, popup, buttons.
    folder->insertSpacing(0, 20);
    layout->addLayout(folder);
    layout->addStretch();
    return page;
}

} // namespace pinloft
