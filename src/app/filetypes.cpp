/*
 * Holds the table of known file types and finds an entry by position or by a file name's
 * extension. The table is built on first use and shared from then on, so references and pointers
 * into it stay valid. The named accessors index it through enum Entry, while matchFileName walks
 * it from the top, so the order of the rows matters to both.
 */
#include "app/filetypes.h"

#include "common/filenames.h"

#include <QStringList>

namespace pinloft::FileTypes {

namespace {

// Used as indexes into the table: a row inserted among the first five needs its enumerator at the
// same place, or the accessors return the wrong type.
enum Entry { kPrefFile, kPanel, kPanelOld, kPanelD, kPanelDs };

std::vector<FileType> makeTable()
{
    // The first five keep the order of enum Entry.
    return {
        {"PrefFile", "", "pref", "qWv1", ""},
        {"Panel", ".pnl", "Pnl2", "qWv4", ""},
        {"PanelOld", ".pnl", "Panl", "", ""},
        {"PanelD", ".pnld", "fold", "MACS", ""},
        {"PanelDs", ".pnlds", "fold", "", ""},
        {"text/any", "", "TEXT", "", ""},
        {"text/any/x", ".asc;.ascii;.text;.txt", "TEXT", "", ""},
        {"text/richtext", ".rtf;.rtx", "TEXT", "", ""},
        {"text/html", ".htm;.html", "TEXT", "", "public.html"},
        {"text/xml", ".xml", "TEXT", "", ""},
        {"image/gif", ".gif", "GIFf", "", ""},
        {"image/jpeg", ".jpe;.jpeg;.jpg", "JPEG", "", ""},
        {"image/pict", ".pict;.pic;.pct", "PICT", "", ""},
        {"image/png", ".png", "PNGf", "", ""},
        {"image/photoshop", "", "8BPS", "", ""},
        {"image/tiff", ".jfx;.tif;.tiff", "TIFF", "", ""},
    };
}

} // namespace

const std::vector<FileType> &all()
{
    static const std::vector<FileType> table = makeTable();
    return table;
}

const FileType &PrefFile() { return all()[kPrefFile]; }
const FileType &Panel() { return all()[kPanel]; }
const FileType &PanelOld() { return all()[kPanelOld]; }
const FileType &PanelD() { return all()[kPanelD]; }
const FileType &PanelDs() { return all()[kPanelDs]; }

const FileType *matchFileName(const QString &fileName)
{
    const QString extension = gExtractExtn(fileName);
    if (extension.isEmpty())
        return nullptr;
    // The leading dot matches the way the table lists extensions, and also keeps rows with an
    // empty list from matching. For "a.jpg" the search is for ".jpg", which the image/jpeg row
    // holds. For ".pnl" the answer is Panel, since its row stands before PanelOld.
    const QString dotted = "." + extension;
    for (const FileType &type : all()) {
        const QStringList listed = type.extensions.split(u';');
        for (const QString &each : listed)
            if (gSameText(each, dotted))
                return &type;
    }
    return nullptr;
}

} // namespace pinloft::FileTypes
