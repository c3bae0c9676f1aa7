#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QString>

namespace pinloft::test {

// Writes bytes to a file, creating its folder; returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);
// Reads a whole file; an empty array when it cannot be read.
QByteArray readFile(const QString &path);
// Path of a file under tests/fixtures.
QString fixturePath(const QString &name);

} // namespace pinloft::test
