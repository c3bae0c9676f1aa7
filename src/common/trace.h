#pragma once
// The trace hook: short diagnostic texts from all over the program. The category is off by
// default; QT_LOGGING_RULES="pinloft.trace.debug=true" shows it.
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcPinloftTrace)

namespace pinloft {

void TRACE(const QString &message);

} // namespace pinloft
