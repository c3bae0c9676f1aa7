// libFuzzer target for what the board takes from the clipboard and from drops: the private
// object record with its text, its style data ("styl") and its styled-text archive, as a paste
// or a drop of board objects hands them over; the style data alone; the styled-text archive
// alone. The first byte picks; the rest is the data. Besides "no crash, no hang", it checks
// that no reader yields more text than it was given bytes, and that what is read is read the
// same once written back.
#include "board/boardrecord.h"
#include "common/styledtext.h"
#include "document/archive/attributedarchive.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace pinloft;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Parts of one input: each but the last with a 16-bit big-endian length before it.
QList<QByteArray> split(const QByteArray &bytes, int parts)
{
    QList<QByteArray> out;
    qsizetype at = 0;
    for (int i = 0; i + 1 < parts; ++i) {
        if (at + 2 > bytes.size()) {
            out.append(QByteArray());
            continue;
        }
        const qsizetype length = qMin<qsizetype>((uchar(bytes[at]) << 8) | uchar(bytes[at + 1]), bytes.size() - at - 2);
        out.append(bytes.mid(at + 2, length));
        at += 2 + length;
    }
    out.append(bytes.mid(at));
    return out;
}

void styleData(const QByteArray &bytes)
{
    bool ok = false;
    const StyledText styled = gStyleSet(bytes, &ok);
    check(styled.text().size() <= bytes.size());
    // Written back and read again, the runs are the same.
    bool again = false;
    check(gStyleSet(gStyleGet(styled), &again) == styled && again);
    (void)gStyleSetAlt(bytes, QStringLiteral("IPAGothic"));
}

void styledArchive(const QByteArray &bytes)
{
    const std::optional<QString> plain = attributedPlainText(bytes);
    const std::optional<AttributedString> text = attributedFromArchive(bytes);
    if (plain)
        check(plain->size() <= bytes.size());
    if (text) {
        check(text->length() <= bytes.size());
        check(attributedPlainText(attributedArchive(*text)) == text->string());
    }
}

// The record and its companions as a paste or a drop of board objects reads them.
void objectRecord(const QByteArray &bytes)
{
    const QList<QByteArray> parts = split(bytes, 4);
    const QString record = QString::fromUtf8(parts[0]);
    const QString text = QString::fromUtf8(parts[1]);
    const BoardObjectMake made = boardObjectFromRecord(record, text, parts[2], std::nullopt, 12, -7);
    check(!(made.item && made.figure));
    if (made.item) {
        check(made.item->st.size() <= text.size());
        if (made.item->itemkind == u"text") {
            styleData(made.item->sy);
            styledArchive(parts[3]);
        }
    }
    (void)ClipboardGetVchk(record, recordField(record, 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "boardrecord_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // text formats name fonts
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        objectRecord(bytes);
        break;
    case 1:
        styleData(bytes);
        break;
    case 2:
        styledArchive(bytes);
        break;
    }
    return 0;
}
