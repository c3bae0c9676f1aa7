#include "platform/filedates.h"

namespace pinloft {

QDateTime fileCreationDate(const QFileInfo &file)
{
    const QDateTime born = file.birthTime();
    return born.isValid() ? born : file.lastModified();
}

} // namespace pinloft
