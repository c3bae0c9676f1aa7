/*
 * Builds the small sheet that edits a file name and its comment. The caller puts both texts into
 * the fields, runs the sheet, and reads them back only if pReturn is true. The texts are handed
 * over as typed; nothing here checks them.
 */
#include "binder/widgets/filenamedlg.h"

#include "common/widgets/formbuilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pinloft {

FileNameDlg::FileNameDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileNameDlg"));
    setWindowTitle(QStringLiteral("変更"));
    setWindowModality(Qt::WindowModal);
    // The title bar has no close button. Escape still rejects the sheet but runs neither lambda
    // below, so pReturn then keeps its earlier value.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("EditField1"));
    m_name->setFixedWidth(190);
    m_nameLabel = new QLabel(QStringLiteral("ファイル名"), this);
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameLabel->setFixedWidth(70);
    labelField(m_nameLabel, m_name);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("PushButton1"));
    m_change = new QPushButton(QStringLiteral("変更"), this);
    m_change->setObjectName(QStringLiteral("PushButton2"));
    // Neither is the default button: Return in the name field changes nothing.
    for (QPushButton *b : {m_cancel, m_change}) {
        // In a QDialog, a push button is auto-default unless told otherwise, and Return would then
        // press it.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("EditField2"));
    m_comment->setFixedSize(190, 66);
    // Without scroll bars a long comment still scrolls along with the text cursor.
    m_comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_comment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the field instead of typing a tab character into the comment.
    m_comment->setTabChangesFocus(true);
    m_commentLabel = new QLabel(QStringLiteral("コメント"), this);
    m_commentLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_commentLabel->setFixedWidth(70);

    auto *grid = new QGridLayout;
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_commentLabel, 1, 0);
    grid->addWidget(m_comment, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_change);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    // Each call puts its second widget right behind the first, so the calls must follow the chain:
    // name, cancel, change, comment.
    setTabOrder(m_name, m_cancel);
    setTabOrder(m_cancel, m_change);
    setTabOrder(m_change, m_comment);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        pReturn = false;
        reject();
    });
    connect(m_change, &QPushButton::clicked, this, [this] {
        // Set before accept(), so the answer is ready when exec() returns to the caller.
        pReturn = true;
        accept();
    });
    resize(300, 165);
}

} // namespace pinloft
