#pragma once
// The program's style: the platform's own, except that the arrow icons of the tool bar's and
// the menu bar's extension buttons are read from their image files when first drawn. Both bars
// make that button, and ask for its icon, while they are built; it shows only on a window too
// narrow for the bar, and the first image read of the program loads every image-format plugin.
#include <QProxyStyle>

namespace pinloft {

class DeferredIconStyle : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace pinloft
