#pragma once
// The styled text of text cards ("itemA") as the document archive keeps it: attributed text
// turned into archived bytes. The encoder is installed by the attributed-text archive; until
// then cards get no "itemA" and keep their styled-text string.
#include "common/attributedstring.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace pinloft {

using ItemAEncoder = std::function<QByteArray(const AttributedString &)>;
void setItemAEncoder(ItemAEncoder encoder);
// The archived bytes of the text; nothing while no encoder is installed.
std::optional<QByteArray> gEncodeItemA(const AttributedString &text);

} // namespace pinloft
