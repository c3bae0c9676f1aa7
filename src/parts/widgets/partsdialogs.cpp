#include "parts/widgets/partsdialogs.h"

#include "common/conversions.h"
#include "common/globals.h"
#include "common/userinteraction.h"
#include "parts/clipsetprefs.h"
#include "parts/partentry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pinloft {

namespace {

constexpr int kScales[] = {10, 20, 25, 50, 75, 100, 200};

// A swatch button that opens the colour chooser; -1 is transparent where allowed.
class SwatchButton : public QPushButton
{
public:
    SwatchButton(qint64 colour, const QString &prompt, bool allowTransparent, QWidget *parent)
        : QPushButton(parent), m_colour(colour)
    {
        setFixedSize(40, 20);
        connect(this, &QPushButton::clicked, this, [this, prompt, allowTransparent] {
            ColourRequest request;
            request.parent = this;
            request.initial = gClrItoC(m_colour < 0 ? 16777215 : m_colour);
            request.prompt = prompt;
            request.allowTransparent = allowTransparent;
            const ColourAnswer answer = gUi().chooseColour(request);
            if (!answer.confirmed)
                return;
            m_colour = answer.transparent ? -1 : qint64(answer.colour.rgb() & 0xFFFFFF);
            refresh();
        });
        refresh();
    }
    qint64 colour() const { return m_colour; }

private:
    void refresh()
    {
        setText(m_colour < 0 ? QStringLiteral("×") : QString());
        setStyleSheet(m_colour < 0 ? QStringLiteral("background: white; border: 1px solid black;")
                                   : QStringLiteral("background: %1; border: 1px solid black;")
                                         .arg(gClrItoC(m_colour).name()));
    }
    qint64 m_colour;
};

QDialogButtonBox *confirmButtons(QDialog &dialog, const QString &confirm)
{
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    QPushButton *ok = buttons->addButton(confirm, QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

bool runSheet(QDialog &dialog)
{
    AppMenuDisabler disabled;
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec() == QDialog::Accepted;
}

QString kindLabel(const QString &kind)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("text"), QStringLiteral("テキスト")},
        {QStringLiteral("text2"), QStringLiteral("テキスト")},
        {QStringLiteral("pict"), QStringLiteral("画像")},
        {QStringLiteral("textFile"), QStringLiteral("リンク（テキスト）")},
        {QStringLiteral("pictFile"), QStringLiteral("リンク（画像）")},
        {QStringLiteral("tbloFile"), QStringLiteral("リンク（Tabulo）")},
        {QStringLiteral("child"), QStringLiteral("チャイルド")},
        {QStringLiteral("webFile"), QStringLiteral("リンク（webページ）")},
        {QStringLiteral("mailFile"), QStringLiteral("リンク（mailアドレス）")},
        {QStringLiteral("binder"), QStringLiteral("リンク（バインダ）")}};
    return labels.value(kind);
}

} // namespace

bool GenPartsDlg(ClipSet &palette, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("設定"));
    auto *form = new QFormLayout;
    auto *fonts = new QComboBox(&dialog);
    fonts->addItems(QFontDatabase::families());
    const QString current = palette.pPrefS[clipprefS::CaptionFont];
    fonts->setCurrentIndex(std::max(0, fonts->findText(fonts->findText(current) >= 0 ? current : gDefFont)));
    auto *sizes = new QComboBox(&dialog);
    sizes->addItems({QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12")});
    sizes->setCurrentIndex(std::max(0, sizes->findText(QString::number(palette.pPref[clippref::CaptionSize]))));
    auto *swatch = new SwatchButton(palette.pPref[clippref::Background], QStringLiteral("ウィンドウの背景色を指定して下さい。"),
                                    false, &dialog);
    form->addRow(QStringLiteral("フォント"), fonts);
    form->addRow(QStringLiteral("サイズ"), sizes);
    form->addRow(QStringLiteral("背景色"), swatch);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(confirmButtons(dialog, QStringLiteral("保存")));
    if (!runSheet(dialog))
        return false;
    // Settings alone do not mark the palette changed.
    palette.pPrefS[clipprefS::CaptionFont] = fonts->currentText();
    palette.pPref[clippref::CaptionSize] = sizes->currentText().toLongLong();
    palette.pPref[clippref::Background] = swatch->colour();
    return true;
}

bool GenItemDlg(ClipSet &palette, PartEntry &part, QWidget *parent)
{
    Q_UNUSED(palette);
    const QString kind = partKind(part);
    const bool picture = partHasPicture(kind);
    const bool text = partIsTextKind(kind);
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("アイテムの設定"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("種別 : ") + kindLabel(kind), &dialog));
    auto *form = new QFormLayout;
    const auto field = [&dialog](const PlistValue &value) {
        auto *edit = new QLineEdit(partText(value), &dialog);
        edit->setInputMask(QString());
        return edit;
    };
    QLineEdit *x = field(part.x), *y = field(part.y), *w = field(part.w), *h = field(part.h);
    form->addRow(QStringLiteral("X"), x);
    form->addRow(QStringLiteral("Y"), y);
    form->addRow(QStringLiteral("幅"), w);
    form->addRow(QStringLiteral("高さ"), h);
    auto *scale = new QComboBox(&dialog);
    for (int s : kScales)
        scale->addItem(QString::number(s) + u'%', s);
    scale->setCurrentIndex(picture ? std::max(0, scale->findData(int(partInt(part.scale)))) : 5);
    scale->setEnabled(picture);
    form->addRow(QStringLiteral("倍率"), scale);
    auto *frameOn = new QRadioButton(QStringLiteral("あり"), &dialog);
    auto *frameOff = new QRadioButton(QStringLiteral("なし"), &dialog);
    (partInt(part.frame) == 1 ? frameOn : frameOff)->setChecked(true);
    auto *frames = new QHBoxLayout;
    frames->addWidget(frameOn);
    frames->addWidget(frameOff);
    form->addRow(QStringLiteral("枠"), frames);
    auto *swatch = new SwatchButton(partInt(part.bkclr), QStringLiteral("色を指定して下さい。"),
                                    kind == u"text", &dialog);
    form->addRow(QStringLiteral("背景色"), swatch);
    auto *lock = new QCheckBox(QStringLiteral("ロック"), &dialog);
    lock->setChecked(partBool(part.locked));
    auto *vertical = new QCheckBox(QStringLiteral("縦書き"), &dialog);
    vertical->setChecked(text && partInt(part.uflg) >= 1);
    vertical->setEnabled(text);
    form->addRow(lock);
    form->addRow(vertical);
    layout->addLayout(form);
    layout->addWidget(confirmButtons(dialog, QStringLiteral("設定")));
    if (!runSheet(dialog))
        return false;
    const auto number = [](const QLineEdit *edit) { return partInt(PlistValue(edit->text())); };
    part.x = number(x);
    part.y = number(y);
    part.w = number(w);
    part.h = number(h);
    part.frame = qint64(frameOn->isChecked() ? 1 : 0);
    part.bkclr = swatch->colour();
    part.locked = lock->isChecked();
    part.uflg = qint64(vertical->isChecked() ? 1 : 0);
    if (lock->isChecked())
        part.selected = false;
    part.scale = qint64(scale->currentData().toInt());
    return true;
}

} // namespace pinloft
