#include "common/widgets/widgetuserinteraction.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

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
    QFileDialog dialog(parentWidget(request.parent), request.title, request.initialFolder);
    // The platform's own dialogs report no folder entered, so bundles could not be chosen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    switch (request.mode) {
    case FileRequest::Mode::OpenFolder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    case FileRequest::Mode::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.bundleExtensions.isEmpty())
            dialog.setDefaultSuffix(request.bundleExtensions.first());
        dialog.selectFile(request.suggestedName);
        break;
    case FileRequest::Mode::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    }
    if (!request.nameFilters.isEmpty())
        dialog.setNameFilters(request.nameFilters);
    // A bundle is a folder here: opening it in the dialog chooses it as one document.
    QString bundle;
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&](const QString &folder) {
        const QString suffix = QFileInfo(folder).suffix();
        for (const QString &extension : request.bundleExtensions) {
            if (suffix.compare(extension, Qt::CaseInsensitive) == 0) {
                bundle = QFileInfo(folder).absoluteFilePath();
                // done(), unlike accept(), does not ask the selection to be a file.
                static_cast<QDialog &>(dialog).done(QDialog::Accepted);
                return;
            }
        }
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (!bundle.isEmpty())
        return bundle;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

std::optional<QString> WidgetUserInteraction::chooseRow(const ChoiceRequest &request)
{
    QDialog dialog(parentWidget(request.parent));
    dialog.setWindowTitle(request.title);
    dialog.setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&dialog);
    auto *popup = new QComboBox(&dialog);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    for (const QString &row : request.rows) {
        if (row == u"-")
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
        return std::nullopt;
    return popup->currentText();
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

} // namespace pinloft
