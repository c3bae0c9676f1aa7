#pragma once
// The widget user-interaction service with the font chooser sheet, which needs the program's
// font list.
#include "common/widgets/widgetuserinteraction.h"

namespace pinloft {

class DocumentUserInteraction : public WidgetUserInteraction
{
public:
    std::optional<QString> chooseFont(const QString &displayName, QObject *parent) override;
};

} // namespace pinloft
