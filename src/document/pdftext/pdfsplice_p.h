#pragma once
// Part of the PDF text layer (pdftextlayer.h): a file whose only change is the text of some
// fonts' maps, written without a rewrite of the whole file. Rewriting through qpdf resolves
// and writes again every object of the file, which costs as much as Qt's writer spends on a
// page's text; here the maps' objects alone are written anew where they stood, the rest of
// the file is copied, and its cross-reference table is moved to match.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include <QByteArray>

#include <map>
#include <optional>
#include <string>

namespace pinloft {

// pdf (as doc read it, one cross-reference table of objects not in object streams, as Qt's
// writer makes it) with each stream object of streams holding the given data, compressed;
// nothing for a file laid out otherwise.
std::optional<QByteArray> withStreamsReplaced(const QByteArray &pdf, QPDF &doc,
                                              const std::map<QPDFObjGen, std::string> &streams);

} // namespace pinloft
