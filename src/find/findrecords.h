#pragma once
// The card records of a current-format data file, read for find in files straight from its
// binary property list: the format tag, then of each record only "kind", "item" and
// "itemA", looked up by position. Nothing else of the archive is decoded, where unarchiving
// it decodes every object of every record.
//
// The objects it passes through are checked as the unarchiver checks them (their classes,
// wrappers and references). Anything it does not expect (an XML archive, damage on its way)
// gives nullopt, and the caller reads the file with the unarchiver, which then decides.
#include "find/finditems.h"

#include <QByteArray>

#include <optional>

namespace pinloft {

class FindPrefilter;

// The items of the archive, as FindContent2II gives them: nullopt when this reader cannot
// say. With a prefilter, a styled text whose bytes cannot hold every word is not decoded.
std::optional<FindDocument> readFindRecords(const QByteArray &archive, const FindPrefilter *prefilter = nullptr);

} // namespace pinloft
