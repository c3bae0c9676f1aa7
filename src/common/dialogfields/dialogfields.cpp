/*
 * Reads control values from a dialog's maps without adding entries, so that a lookup cannot make
 * two equal dialogs differ; a name that is not listed gives off, row -1, empty text, enabled and
 * shown.
 */
#include "common/dialogfields/dialogfields.h"

#include <QRegularExpression>

#include <cmath>

namespace pinloft {

bool DialogFields::on(const QString &control) const
{
    const auto it = checks.find(control);
    return it != checks.end() && it->second;
}

qint64 DialogFields::row(const QString &popup) const
{
    const auto it = rows.find(popup);
    return it == rows.end() ? -1 : it->second;
}

QString DialogFields::text(const QString &control) const
{
    const auto it = texts.find(control);
    return it == texts.end() ? QString() : it->second;
}

bool DialogFields::isEnabled(const QString &control) const
{
    const auto it = enabled.find(control);
    return it == enabled.end() || it->second;
}

bool DialogFields::isVisible(const QString &control) const
{
    const auto it = visible.find(control);
    return it == visible.end() || it->second;
}

// A button that is not in the group leaves the whole group off.
void DialogFields::setRadio(std::initializer_list<const char *> group, const QString &button)
{
    for (const char *name : group)
        checks[QString::fromLatin1(name)] = button == QLatin1String(name);
}

qint64 leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    const double value = m.captured(1).toDouble();
    // Up to this limit a double holds whole numbers exactly and the cast below fits: "-3.7 mm"
    // gives -3, "1e20" gives 0.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e15)
        return 0;
    return qint64(std::trunc(value));
}

} // namespace pinloft
