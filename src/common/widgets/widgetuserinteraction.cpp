#include "common/widgets/widgetuserinteraction.h"

#include "common/widgets/bundlefiledialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>
#include <memory>

namespace pinloft {

static QWidget *parentWidget(const QPointer<QObject> &parent)
{
    return qobject_cast<QWidget *>(parent.data());
}

void WidgetUserInteraction::beep()
{
    QApplication::beep();
}

CautionAnswer WidgetUserInteraction::caution(const CautionBox &box)
{
    QWidget *parent = parentWidget(box.parent);
    QMessageBox dialog(parent);
    dialog.setIcon(QMessageBox::Warning);
    dialog.setText(box.message);
    dialog.setInformativeText(box.explanation);
    // With a parent the box is modal to that window only, like a sheet.
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QPushButton *action = dialog.addButton(box.actionCaption, QMessageBox::AcceptRole);
    QPushButton *alternate = nullptr;
    if (box.buttons >= 2)
        dialog.setEscapeButton(dialog.addButton(box.cancelCaption, QMessageBox::RejectRole));
    if (box.buttons >= 3)
        alternate = dialog.addButton(box.alternateCaption, QMessageBox::DestructiveRole);
    dialog.setDefaultButton(action);
    dialog.exec();
    if (dialog.clickedButton() == action)
        return CautionAction;
    if (alternate && dialog.clickedButton() == alternate)
        return CautionAlternate;
    return CautionCancel;
}

ColourAnswer WidgetUserInteraction::chooseColour(const ColourRequest &request)
{
    const QColor colour = QColorDialog::getColor(request.initial, parentWidget(request.parent), request.prompt);
    ColourAnswer answer;
    answer.confirmed = colour.isValid();
    answer.colour = colour;
    return answer;
}

std::optional<QString> WidgetUserInteraction::chooseFile(const FileRequest &request)
{
    BundleFileDialog dialog(parentWidget(request.parent), request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = dialog.chosenPath();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

namespace {

// The popup dialog of a row choice; "-" rows are separators when separators is set. The
// chosen row's index in the popup, or -1 when cancelled.
int runChoice(QWidget *parent, const ChoiceRequest &request, bool separators, QString *text)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(request.title);
    dialog.setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&dialog);
    auto *popup = new QComboBox(&dialog);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    for (const QString &row : request.rows) {
        if (separators && row == u"-")
            popup->insertSeparator(popup->count());
        else
            popup->addItem(row);
    }
    popup->setCurrentIndex(int(request.selected));
    layout->addWidget(popup);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(request.cancelCaption, QDialogButtonBox::RejectRole);
    QPushButton *action = buttons->addButton(request.actionCaption, QDialogButtonBox::AcceptRole);
    action->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    if (text)
        *text = popup->currentText();
    return popup->currentIndex();
}

} // namespace

std::optional<QString> WidgetUserInteraction::chooseRow(const ChoiceRequest &request)
{
    QString text;
    if (runChoice(parentWidget(request.parent), request, true, &text) < 0)
        return std::nullopt;
    return text;
}

std::optional<qint64> WidgetUserInteraction::chooseRowIndex(const ChoiceRequest &request)
{
    AppMenuDisabler menusOff;
    const int row = runChoice(parentWidget(request.parent), request, false, nullptr);
    if (row < 0)
        return std::nullopt;
    return row;
}

bool WidgetUserInteraction::runPrintDialog(QPrinter &printer, QObject *parent)
{
    AppMenuDisabler menusOff;
    QPrintDialog dialog(&printer, parentWidget(parent));
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

bool WidgetUserInteraction::runPageSetup(QPrinter &printer, QObject *parent)
{
    AppMenuDisabler menusOff;
    QPageSetupDialog dialog(&printer, parentWidget(parent));
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> WidgetUserInteraction::askText(const TextRequest &request)
{
    QDialog dialog(parentWidget(request.parent));
    dialog.setWindowTitle(request.title);
    dialog.setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(request.label, &dialog));
    auto *field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("EditField1"));
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(request.cancelCaption, QDialogButtonBox::RejectRole);
    QPushButton *action = buttons->addButton(request.actionCaption, QDialogButtonBox::AcceptRole);
    action->setDefault(true);
    action->setEnabled(false);
    QObject::connect(field, &QLineEdit::textChanged, action, [action](const QString &text) {
        action->setEnabled(!text.isEmpty());
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || field->text().isEmpty())
        return std::nullopt;
    return field->text();
}

bool WidgetUserInteraction::runLongTask(const ProgressRequest &request, const LongTask &work)
{
    constexpr int kShowAfterMs = 400;
    std::atomic<bool> stop{false};
    AppMenuDisabler modal;
    // A pane that is not in a window yet (a document being opened) lends the active window.
    QWidget *parent = parentWidget(request.parent);
    if (!parent || !parent->isVisible())
        parent = QApplication::activeWindow();
    QProgressDialog progress(request.message, QStringLiteral("キャンセル"), 0, 0, parent);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(std::numeric_limits<int>::max()); // shown by the timer below
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        stop = true;
        progress.setLabelText(QStringLiteral("中止しています…"));
    });
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] { work(stop); }));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(kShowAfterMs, &progress, [&] {
        if (worker->isRunning())
            progress.show();
    });
    worker->start();
    loop.exec();
    worker->wait();
    return !stop;
}

} // namespace pinloft
