#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pinloft::test {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixturePath(const QString &name)
{
    return QStringLiteral(PINLOFT_FIXTURES "/") + name;
}

} // namespace pinloft::test
