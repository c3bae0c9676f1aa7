#pragma once
// The menu bar as the board's enabling pass sees it: it only enables items and sets captions.
#include <QString>

namespace pinloft {

class BoardMenu
{
public:
    virtual ~BoardMenu() = default;
    virtual void enable(const QString &name) = 0;
    virtual void setCaption(const QString &name, const QString &caption) = 0;
};

} // namespace pinloft
