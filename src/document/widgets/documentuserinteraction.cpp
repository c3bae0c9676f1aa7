/*
 * Runs the font sheet modally for one choice and answers the chosen display name, or nothing when
 * the sheet was left by cancel or Escape.
 */
#include "document/widgets/documentuserinteraction.h"

#include "document/widgets/fontpanelsheet.h"

namespace pinloft {

std::optional<QString> DocumentUserInteraction::chooseFont(const QString &displayName, QObject *parent)
{
    FontPanelSheet sheet(qobject_cast<QWidget *>(parent));
    sheet.InitApp(displayName);
    sheet.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    sheet.exec();
    if (!sheet.pReturn)
        return std::nullopt;
    return sheet.pRetNameL;
}

} // namespace pinloft
