/*
 * Passes texts unquoted to Qt's debug log, below the category's threshold.
 */
#include "common/trace.h"

Q_LOGGING_CATEGORY(lcPinloftTrace, "pinloft.trace", QtInfoMsg)

namespace pinloft {

void TRACE(const QString &message)
{
    qCDebug(lcPinloftTrace).noquote() << message;
}

} // namespace pinloft
