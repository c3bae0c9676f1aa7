#pragma once
// Panes that are widgets, and the settings the tab strip draws with, for the window's tests.
#include "common/appsettings.h"
#include "../routing_fakes.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace pinloft::test {

class FakeWidgetPane : public QWidget, public FakePane
{
public:
    FakeWidgetPane(PaneKind kind, const QString &title) : FakePane(kind, title)
    {
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(QStringLiteral("（%1）").arg(title), this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
};

// The greys of the strip, the chip palette and the two text colours as the program fills them.
inline void fillShellColours()
{
    AppSettings &s = gAppSettings();
    const qint64 greys[11] = {191, 231, 191, 171, 200, 191, 171, 90, 85, 231, 141};
    for (int i = 0; i <= 10; ++i)
        s.gClrBG[i] = greys[i] * 0x10101;
    const qint64 chips[8] = {0, 0xFC4D4D, 0xFD9B2E, 0xFECF2E, 0x76DF52, 0x43AFF7, 0xCA78E1, 0x949497};
    for (int i = 1; i <= 7; ++i)
        s.gClrChip[i] = chips[i];
    for (int i = 10; i <= 12; ++i)
        s.gClrChip[i] = 0x808080;
    s.gPref2[10] = 5;
    s.gPref2[11] = 4;
    s.gPref2[12] = 6;
    s.gClr[1] = 0;
    s.gClr[10] = 0x7F7F7F;
}

} // namespace pinloft::test
