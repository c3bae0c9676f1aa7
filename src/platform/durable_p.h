#pragma once
// Between the durable writers and the folder batch.
#include <QString>

namespace pinloft::durable {

// Flushes the folder's entries now, also under a batch's folder.
bool syncFolderNow(const QString &folder, QString *error);

} // namespace pinloft::durable
