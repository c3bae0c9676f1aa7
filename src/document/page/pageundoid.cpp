/*
 * Builds undo identifiers from a time of day, counting under a mutex how often each digit string
 * was given.
 */
#include "document/page/pageundoid.h"

#include <QHash>
#include <QMutex>

namespace pinloft {

QString gUndoTimeDigits(const QTime &time)
{
    return time.toString(QStringLiteral("HHmmss"));
}

QString gUndoIdentifier(const QTime &time)
{
    static QMutex mutex;
    static QHash<QString, int> issued; // digits -> how many identifiers were given for them
    const QString digits = gUndoTimeDigits(time);
    QMutexLocker lock(&mutex);
    const int before = issued.value(digits);
    issued.insert(digits, before + 1);
    // Three calls at 09:05:07 give 090507, 090507-1 and 090507-2.
    return before == 0 ? digits : digits + u'-' + QString::number(before);
}

} // namespace pinloft
