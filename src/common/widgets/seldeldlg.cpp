/*
 * Edits the caller's fields in place through a form of switches and conditions. Each click copies
 * the widgets into the fields, lets SelDel_Check adjust them for the clicked box, and shows the
 * result again. run() blocks until a button ends the dialog and leaves the outcome in pReturn; the
 * fields must outlive the dialog, which holds only a reference.
 */
#include "common/widgets/seldeldlg.h"

#include "common/widgets/fieldmirror.h"
#include "common/widgets/formbuilder.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace pinloft {

SelDelDlg::SelDelDlg(SelDelDlgFields &fields, QWidget *parent) : QDialog(parent), m_d(fields)
{
    setObjectName(QStringLiteral("SelDelDlg"));
    setWindowTitle(QStringLiteral("指定して削除"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this);
    auto *column = fixedColumn(this);
    // Each section: its switch, then its conditions set in under it.
    const std::pair<const char *, const char16_t *> boxes[] = {
        {"CheckItem", u"以下の条件を満たすアイテムを削除"}, {"CheckSelItem", u"現在選択されているアイテム"},
        {"CheckEmp", u"空文のテキスト"},                   {"CheckLink", u"リンク先ファイルが存在しない"},
        {"CheckDraw", u"以下の条件を満たす図形を削除"},     {"CheckSelDraw", u"現在選択されている図形"},
        {"CheckSmall", u"幅と高さが指定値より小さい"},
    };
    QList<QCheckBox *> checks;
    for (const auto &[name, caption] : boxes) {
        QCheckBox *check = b.check(name, QString::fromUtf16(caption));
        checks.append(check);
        // Counted after the append, so 1 and 5 are "CheckItem" and "CheckDraw": they stand at the
        // margin as section switches, the others are set in by 20.
        const bool section = checks.size() == 1 || checks.size() == 5;
        if (checks.size() == 5) {
            column->addSpacing(4);
            column->addWidget(b.separator("Separator1"));
            column->addSpacing(4);
        }
        auto *row = formRow({check, nullptr});
        row->setContentsMargins(section ? 0 : 20, 0, 0, 0);
        column->addLayout(row);
    }
    auto *threshold = formRow({b.popup("PopupMenu1", selDelThresholdRows()), b.label("StaticText1", QStringLiteral("ピクセル")), nullptr});
    // Set in twice as far, since the threshold belongs to "CheckSmall" above it.
    threshold->setContentsMargins(40, 0, 0, 0);
    column->addLayout(threshold);
    auto *cancel = b.button("PushButton1", QStringLiteral("キャンセル"));
    auto *remove = b.button("PushButton2", QStringLiteral("削除"));
    column->addSpacing(10);
    column->addLayout(buttonRow({}, {cancel, remove}));
    for (QCheckBox *check : checks)
        connect(check, &QCheckBox::clicked, this, [this, check](bool on) {
            pullFields(this, m_d.f);
            SelDel_Check(m_d, check->objectName(), on);
            showValues();
        });
    // Nothing is pulled here, yet what earlier clicks stored in the fields remains.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_d.pReturn = false;
        done(Rejected);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // The threshold popup has no handler of its own; this picks up a choice made since the
        // last click.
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
    // Preset, so that only "削除" can make it true.
    fields.pReturn = false;
    dialog.exec();
}

} // namespace pinloft
