/*
 * Two small sheets that leave their answer in public members for the opener to read after they
 * close. FindDlg hands over the search text and keeps its run button in step with the text while
 * the user types. EncSetDlg records only whether it was accepted; the chosen row stays in its
 * popup. Both set pReturn before done, so the answer is complete when the dialog ends.
 */
#include "common/widgets/finddlg.h"

#include "common/searchsplit.h"
#include "common/widgets/formbuilder.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pinloft {

FindDlg::FindDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDlg"));
    setWindowTitle(QStringLiteral("検索"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this);
    auto *column = fixedColumn(this);
    auto *label = b.label("StaticText1", QStringLiteral("検索文字列"));
    EditField1 = b.field("EditField1");
    EditField1->setMinimumWidth(270);
    column->addLayout(formRow({labelField(label, EditField1), EditField1}));
    PushButton1 = b.button("PushButton1", QStringLiteral("キャンセル"));
    PushButton2 = b.button("PushButton2", QStringLiteral("検索"));
    column->addSpacing(6);
    column->addLayout(buttonRow({}, {PushButton1, PushButton2}));
    // The field starts empty and textChanged has not fired yet, so the button's first state is set
    // by hand.
    PushButton2->setEnabled(false);
    setTabOrder(EditField1, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    // textChanged also fires for setText, so text that an opener puts in the field enables or
    // disables the button too.
    connect(EditField1, &QLineEdit::textChanged, this, [this](const QString &text) { PushButton2->setEnabled(searchable(text)); });
    connect(PushButton1, &QPushButton::clicked, this, [this] {
        pReturn = false;
        done(Rejected);
    });
    connect(PushButton2, &QPushButton::clicked, this, [this] {
        // Keeps pFtxt from taking a text that searchable has turned down.
        if (!PushButton2->isEnabled())
            return;
        // The text is passed on as typed, not split; after a cancel pFtxt keeps its earlier value.
        pFtxt = EditField1->text();
        pReturn = true;
        done(Accepted);
    });
}

bool FindDlg::searchable(const QString &text)
{
    return !gSplitString(text).isEmpty();
}

EncSetDlg::EncSetDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EncSetDlg"));
    setWindowTitle(QStringLiteral("エンコーディングを指定"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this);
    auto *column = fixedColumn(this);
    // Separators count as rows, so the popup's index is 0 for the default, 2 to 4 for Shift-JIS,
    // UTF-8 and UTF-16, and 6 and 7 for JIS and EUC. A caller that replaces the rows gets its own
    // numbering.
    PopupMenu1 = b.popup("PopupMenu1",
                         {QStringLiteral("デフォルト"), QStringLiteral("-"), QStringLiteral("Shift-JIS"), QStringLiteral("UTF-8"),
                          QStringLiteral("UTF-16"), QStringLiteral("-"), QStringLiteral("JIS"), QStringLiteral("EUC")});
    PopupMenu1->setMinimumWidth(180);
    column->addLayout(formRow({PopupMenu1, nullptr}));
    auto *cancel = b.button("PushButton1", QStringLiteral("キャンセル"));
    auto *run = b.button("PushButton2", QStringLiteral("実行"));
    column->addSpacing(6);
    column->addLayout(buttonRow({}, {cancel, run}));
    connect(cancel, &QPushButton::clicked, this, [this] {
        pReturn = false;
        done(Rejected);
    });
    connect(run, &QPushButton::clicked, this, [this] {
        pReturn = true;
        done(Accepted);
    });
}

} // namespace pinloft
