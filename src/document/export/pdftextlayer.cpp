/*
 * Sets the text layer of a finished PDF by handing its bytes and the drawn text to a module loaded
 * on first use. mendPdfTextFile wraps mendPdfText with reading and writing back, and both end in
 * the one entry point that moduleEntry keeps.
 */
#include "document/export/pdftextlayer.h"

#include "document/export/pdftextmodule.h"
#include "common/trace.h"
#include "platform/durablefile.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QLibrary>

namespace pinloft {

namespace {

// The largest PDF taken back in to be mended.
constexpr qint64 kMaxPdf = qint64(2) << 30;

// Loaded once, by the first PDF written, and kept for the rest of the run.
MendPdfTextEntry moduleEntry()
{
    // The static is set once even when several threads arrive together. A failed load is kept too:
    // later calls get null and do not try again. The entry stays valid after module goes out of
    // scope, since QLibrary's destructor does not unload the library.
    static const MendPdfTextEntry entry = [] {
        QLibrary module(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kPdfTextModule));
        const auto found = reinterpret_cast<MendPdfTextEntry>(module.resolve(kMendPdfTextEntry));
        if (!found)
            TRACE(QStringLiteral("the PDF text module could not be loaded: %1").arg(module.errorString()));
        return found;
    }();
    return entry;
}

} // namespace

std::optional<QByteArray> mendPdfText(const QByteArray &pdf, const DrawnText &drawn)
{
    const MendPdfTextEntry mend = moduleEntry();
    QByteArray mended;
    if (!mend || !mend(pdf, drawn, mended))
        return std::nullopt;
    return mended;
}

bool mendPdfTextFile(const QString &path, const DrawnText &drawn)
{
    const regularfile::Result file = regularfile::read(path, kMaxPdf);
    if (!file.ok())
        return false;
    const std::optional<QByteArray> text = mendPdfText(file.bytes, drawn);
    if (!text)
        return false;
    // Bytes that came back unchanged need no write and count as success.
    return *text == file.bytes || durable::writeFile(path, *text).ok();
}

} // namespace pinloft
