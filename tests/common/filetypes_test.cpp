/*
 * Checks the table of file types: the codes and extensions of single entries, the search for an
 * entry by file name, and the suffix a save dialog gets for an entry.
 */
#include "common/filetypes.h"

#include <gtest/gtest.h>

using namespace pinloft;

TEST(FileTypeTable, DocumentEntries)
{
    EXPECT_EQ(FileTypes::PrefFile().name, "PrefFile");
    EXPECT_EQ(FileTypes::PrefFile().macType, "pref");
    EXPECT_EQ(FileTypes::PrefFile().macCreator, "qWv1");
    EXPECT_EQ(FileTypes::Panel().macType, "Pnl2");
    EXPECT_EQ(FileTypes::Panel().macCreator, "qWv4");
    EXPECT_EQ(FileTypes::PanelOld().macType, "Panl");
    EXPECT_EQ(FileTypes::PanelD().extensions, ".pnld");
    EXPECT_EQ(FileTypes::PanelDs().extensions, ".pnlds");
}

TEST(FileTypeTable, MatchesNamesByExtension)
{
    struct Case {
        const char *fileName, *entry;
    };
    // The last extension decides, letter case aside, so a.tar.gz is searched as gz and finds
    // nothing. A name that is only an extension, such as .png, still matches.
    const Case cases[] = {
        {"a.txt", "text/any/x"}, {"a.ascii", "text/any/x"}, {"a.rtx", "text/richtext"},
        {"a.HTM", "text/html"},  {"a.jpe", "image/jpeg"},   {"a.pic", "image/pict"},
        {"a.jfx", "image/tiff"}, {"a.pnl", "Panel"},        {"a.pnlds", "PanelDs"},
        {"a.tar.gz", ""},        {"a", ""},                 {"a.", ""},
        {".png", "image/png"},
    };
    for (const Case &c : cases) {
        const FileType *type = FileTypes::matchFileName(c.fileName);
        // No match is a null pointer, shown here as an empty string.
        EXPECT_EQ(type ? type->name : QString(), c.entry) << c.fileName;
    }
    const FileType *html = FileTypes::matchFileName("index.html");
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->uniformType, "public.html");
}

TEST(FileTypeTable, SaveDialogsAddTheTypesExtensionToABareName)
{
    struct Case {
        const char *typeNames, *suffix;
    };
    // The suffix comes without the dot that the entries carry, as in .pnlds and pnlds.
    const Case cases[] = {
        {"text/html", "html"},       {"application/pdf", "pdf"}, {"text/plain", "txt"},
        {"PanelDs", "pnlds"},        {"FennikDs", "fnkds"},      {"image/photoshop", ""},
        {"special/folder", ""},      {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileTypes::dialogFilter(c.typeNames).defaultSuffix, c.suffix) << c.typeNames;
}
