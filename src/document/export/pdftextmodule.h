#pragma once
// The module that sets the text layer of written PDFs (pdftextlayer.h). It links qpdf, whose
// libraries (GnuTLS and its own among them) held every start for some milliseconds although
// only a PDF export uses them: the program loads the module when it first writes a PDF.
#include "common/drawntext.h"

#include <QByteArray>

namespace pinloft {

// The module's one entry point: the PDF with its fonts' text maps set to the drawn text in
// mended; false when the file could not be read as a PDF.
using MendPdfTextEntry = bool (*)(const QByteArray &pdf, const DrawnText &drawn, QByteArray &mended);
inline constexpr char kMendPdfTextEntry[] = "pinloft_mend_pdf_text";

// The module's file, from the folder of the program (or of a test or benchmark, all one
// folder below the top of the build, as the program is below the install prefix). The build
// (src/CMakeLists.txt) puts it there, and packaging/ installs it there.
inline constexpr char kPdfTextModule[] = "../lib/pinloft/modules/pinloft_pdftext.so";

} // namespace pinloft
