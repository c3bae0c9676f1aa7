#include "common/widgets/seldeldlg.h"

#include "common/widgets/fieldmirror.h"
#include "common/widgets/formbuilder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace pinloft {

SelDelDlg::SelDelDlg(SelDelDlgFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("SelDelDlg"));
    setWindowTitle(QStringLiteral("指定して削除"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(350, 255);
    FormBuilder b(this);
    const std::pair<const char *, QRect> boxes[] = {
        {"CheckItem", {15, 10, 300, 20}},   {"CheckSelItem", {35, 32, 260, 20}}, {"CheckEmp", {35, 54, 220, 20}},
        {"CheckLink", {35, 76, 260, 20}},   {"CheckDraw", {15, 115, 300, 20}},  {"CheckSelDraw", {35, 137, 260, 20}},
        {"CheckSmall", {35, 159, 240, 20}},
    };
    const QString captions[] = {QStringLiteral("以下の条件を満たすアイテムを削除"), QStringLiteral("現在選択されているアイテム"),
                                QStringLiteral("空文のテキスト"), QStringLiteral("リンク先ファイルが存在しない"),
                                QStringLiteral("以下の条件を満たす図形を削除"), QStringLiteral("現在選択されている図形"),
                                QStringLiteral("幅と高さが指定値より小さい")};
    QList<QCheckBox *> checks;
    for (size_t i = 0; i < std::size(boxes); ++i)
        checks.append(b.check(boxes[i].first, boxes[i].second, captions[i]));
    b.separator("Separator1", {12, 100, 324, 4});
    b.popup("PopupMenu1", {52, 184, 64, 20}, selDelThresholdRows());
    b.label("StaticText1", {120, 182, 70, 20}, QStringLiteral("ピクセル"));
    auto *cancel = b.button("PushButton1", {162, 215, 82, 24}, QStringLiteral("キャンセル"));
    auto *remove = b.button("PushButton2", {256, 215, 70, 24}, QStringLiteral("削除"));
    remove->setDefault(true);
    remove->setAutoDefault(true);
    for (QCheckBox *check : checks)
        connect(check, &QCheckBox::clicked, this, [this, check](bool on) {
            pullFields(this, m_d.f);
            SelDel_Check(m_d, check->objectName(), on);
            showValues();
        });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_d.pReturn = false;
        done(Rejected);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        pullFields(this, m_d.f);
        m_d.pReturn = true;
        done(Accepted);
    });
    showValues();
}

void SelDelDlg::showValues()
{
    showFields(this, m_d.f);
    auto *label = findChild<QLabel *>(QStringLiteral("StaticText1"));
    label->setStyleSheet(m_d.labelBlack ? QStringLiteral("color: rgb(0,0,0)") : QStringLiteral("color: rgb(127,127,127)"));
}

void SelDelDlg::run(SelDelDlgFields &fields, QWidget *parent)
{
    SelDelDlg dialog(fields, parent);
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    fields.pReturn = false;
    dialog.exec();
}

} // namespace pinloft
