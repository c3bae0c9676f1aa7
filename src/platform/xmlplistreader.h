#pragma once
// Reader of XML property lists, as Cocoa writes them (also keyed archives: a dictionary
// holding only "CF$UID" becomes an archive reference).
#include "platform/plistvalue.h"

#include <optional>

namespace pinloft::xmlplist {

// The property list in data, or nullopt when it is not a sound XML property list.
std::optional<PlistValue> read(const QByteArray &data);

} // namespace pinloft::xmlplist
