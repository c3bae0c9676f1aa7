#include "common/widgets/widgetuserinteraction.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>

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

} // namespace pinloft
