#include "common/widgets/finddlg.h"

#include "common/searchsplit.h"
#include "common/widgets/formbuilder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace pinloft {

FindDlg::FindDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDlg"));
    setWindowTitle(QStringLiteral("検索"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(380, 100);
    FormBuilder b(this);
    b.label("StaticText1", {20, 22, 70, 21}, QStringLiteral("検索文字列"));
    EditField1 = b.field("EditField1", {90, 22, 270, 21});
    PushButton1 = b.button("PushButton1", {192, 60, 82, 24}, QStringLiteral("キャンセル"));
    PushButton2 = b.button("PushButton2", {286, 60, 70, 24}, QStringLiteral("検索"));
    PushButton2->setDefault(true);
    PushButton2->setAutoDefault(true);
    PushButton2->setEnabled(false);
    setTabOrder(EditField1, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    connect(EditField1, &QLineEdit::textChanged, this, [this](const QString &text) { PushButton2->setEnabled(searchable(text)); });
    connect(PushButton1, &QPushButton::clicked, this, [this] {
        pReturn = false;
        done(Rejected);
    });
    connect(PushButton2, &QPushButton::clicked, this, [this] {
        if (!PushButton2->isEnabled())
            return;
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
    setFixedSize(300, 100);
    FormBuilder b(this);
    PopupMenu1 = b.popup("PopupMenu1", {30, 20, 180, 20},
                         {QStringLiteral("デフォルト"), QStringLiteral("-"), QStringLiteral("Shift-JIS"), QStringLiteral("UTF-8"),
                          QStringLiteral("UTF-16"), QStringLiteral("-"), QStringLiteral("JIS"), QStringLiteral("EUC")});
    auto *cancel = b.button("PushButton1", {112, 60, 82, 24}, QStringLiteral("キャンセル"));
    auto *run = b.button("PushButton2", {206, 60, 70, 24}, QStringLiteral("実行"));
    run->setDefault(true);
    run->setAutoDefault(true);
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
