#pragma once
// Part of the PDF text layer (pdftextlayer.h): the Type0 fonts of a file. Reaching them from
// the pages resolves every page and its resources, which on a file of many pages costs qpdf
// half the pass: each object qpdf resolves is read through its tokenizer. Read as bytes, an
// object's dictionary tells at a glance whether it may be one, and only those are resolved.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QByteArray>

#include <map>

namespace pinloft {

// The Type0 fonts of pdf, as doc read it, by object.
std::map<QPDFObjGen, QPDFObjectHandle> typeZeroFonts(const QByteArray &pdf, QPDF &doc);

} // namespace pinloft
