/*
 * Compares a kind with the link kinds as a whole name; an empty kind is no link.
 */
#include "document/model/cardkinds.h"

#include <algorithm>

namespace pinloft::cardkind {

bool isLink(QStringView kind, Qt::CaseSensitivity cs)
{
    return std::any_of(Links.begin(), Links.end(),
                       [&](QLatin1StringView link) { return kind.compare(link, cs) == 0; });
}

} // namespace pinloft::cardkind
