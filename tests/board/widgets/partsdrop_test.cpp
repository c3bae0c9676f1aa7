// Which drops the board takes as palette parts or raw board object records.
#include "board/boardrecord.h"
#include "board/widgets/boardpartsdrop.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace pinloft::test {
namespace {

// The content decides for text, not the type alone: "from_Fennik_of_Pinloft:3" set as plain text
// is taken, "just words" is not.
TEST(PartsDrop, PartsAndRecordsAreTakenOtherDataIsLeft)
{
    struct Case {
        const char *what;
        // Fills the object in place through a reference, as QMimeData cannot be copied into or out
        // of a table row.
        std::function<void(QMimeData &)> fill;
        bool taken;
    } cases[] = {
        {"palette text", [](QMimeData &d) { d.setText(QStringLiteral("from_Fennik_of_Pinloft:3")); }, true},
        {"palette type",
         [](QMimeData &d) { d.setData(QStringLiteral("application/x-pinloft-fennik"), "from_Fennik_of_Pinloft:3"); },
         true},
        {"plf2", [](QMimeData &d) { d.setData(QString::fromLatin1(kMimeBoardRecord), "text\t0"); }, true},
        {"plfz", [](QMimeData &d) { d.setData(QString::fromLatin1(kMimeBoardRecordZ), "rect\t1"); }, true},
        {"plain text", [](QMimeData &d) { d.setText(QStringLiteral("just words")); }, false},
        {"a file", [](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))}); }, false},
        {"a picture", [](QMimeData &d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); }, false},
    };
    for (const Case &c : cases) {
        // A new object for each row: formats add up in a QMimeData, so a shared one would still
        // carry the palette type when "plain text" is tried and would be taken.
        QMimeData data;
        c.fill(data);
        EXPECT_EQ(isPartsDropData(data), c.taken) << c.what;
    }
}

} // namespace
} // namespace pinloft::test
