/*
 * Builds a window-modal dialog that asks for a file name and a choice between two radio buttons,
 * the second paired with a list of documents. The list is left empty here, so whoever opens the
 * dialog fills it through the accessors before showing it. Both buttons write pReturn and then
 * close the dialog, after which the caller reads the name and the choice from the widgets.
 */
#include "binder/widgets/filenewdlg.h"

#include "common/widgets/formbuilder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pinloft {

FileNewDlg::FileNewDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileNewDlg"));
    setWindowTitle(QStringLiteral("新規ファイル作成"));
    setWindowModality(Qt::WindowModal);
    // CustomizeWindowHint with only the title hint leaves out the close box, so the window is left
    // through its buttons or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_nameLabel = new QLabel(QStringLiteral("ファイル名"), this);
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("EditField1"));
    labelField(m_nameLabel, m_name);
    m_group = new QGroupBox(this);
    // Both radio buttons have the group box as parent, which makes them exclusive: checking one
    // clears the other.
    m_defaults = new QRadioButton(QStringLiteral("新規"), m_group);
    m_defaults->setObjectName(QStringLiteral("RadioButton1"));
    m_template = new QRadioButton(QStringLiteral("既存の書類をテンプレートとして使用"), m_group);
    m_template->setObjectName(QStringLiteral("RadioButton2"));
    m_template->setChecked(true);
    m_templateLabel = new QLabel(QStringLiteral("対象書類"), m_group);
    m_templates = new QComboBox(m_group);
    m_templates->setObjectName(QStringLiteral("PopupMenu1"));
    // The width follows the 16 characters set below, so a long document name cannot stretch the
    // dialog.
    m_templates->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_templates->setMinimumContentsLength(16);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("PushButton1"));
    // Without this, the button would become the default on taking focus, and Return would cancel
    // instead of create.
    m_cancel->setAutoDefault(false);
    m_make = new QPushButton(QStringLiteral("作成"), this);
    m_make->setObjectName(QStringLiteral("PushButton2"));
    m_make->setDefault(true);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(m_name, 1);
    auto *templateRow = new QHBoxLayout;
    templateRow->addWidget(m_templateLabel);
    templateRow->addWidget(m_templates, 1);
    auto *group = new QVBoxLayout(m_group);
    group->addWidget(m_defaults);
    group->addWidget(m_template);
    group->addLayout(templateRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_make);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(m_group);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Set before reject(), because closing the dialog may hand control back to a caller that
        // reads it.
        pReturn = false;
        reject();
    });
    connect(m_make, &QPushButton::clicked, this, [this] {
        pReturn = true;
        accept();
    });
    resize(300, 180);
}

} // namespace pinloft
