#pragma once
// The user-interaction service on Qt widgets: message boxes and the colour dialog.
#include "common/userinteraction.h"

namespace pinloft {

class WidgetUserInteraction : public UserInteraction
{
public:
    void beep() override;
    CautionAnswer caution(const CautionBox &box) override;
    ColourAnswer chooseColour(const ColourRequest &request) override;
};

} // namespace pinloft
