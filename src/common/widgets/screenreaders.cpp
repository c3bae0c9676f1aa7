/*
 * Passes each event to one replaceable listener and then to Qt's accessibility bridge.
 */
#include "common/widgets/screenreaders.h"

#include <QAccessible>

#include <utility>

namespace pinloft {

namespace {

ScreenReaderListener &listener()
{
    static ScreenReaderListener told;
    return told;
}

} // namespace

bool screenReadersListen()
{
    return QAccessible::isActive() || bool(listener());
}

void tellScreenReaders(QAccessibleEvent &event)
{
    // An empty std::function must not be called.
    if (listener())
        listener()(event);
    QAccessible::updateAccessibility(&event);
}

ScreenReaderListener listenAsScreenReader(ScreenReaderListener next)
{
    // An empty function switches the listener off.
    return std::exchange(listener(), std::move(next));
}

} // namespace pinloft
