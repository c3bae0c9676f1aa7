// libFuzzer target: whatever the bytes, loading them as an archive and restoring every kind
// of element must end cleanly.
#include "document/archive/cocoaserialize.h"
#include "platform/bplistreader.h"
#include "platform/keyedarchive.h"
#include "platform/xmlplistreader.h"

#include <array>

using namespace pinloft;

namespace {

// The bytes read a piece at a time, as from a file.
class Pieces final : public BplistSource
{
public:
    explicit Pieces(QByteArrayView bytes) : m_bytes(bytes) {}
    qint64 size() const override { return m_bytes.size(); }
    bool read(qint64 at, char *to, qsizetype n) override { return BplistBytes(m_bytes).read(at, to, n); }

private:
    QByteArrayView m_bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    bplist::read(bytes);
    xmlplist::read(bytes);
    // Through a small window, whose ends fall inside objects.
    Pieces pieces(bytes);
    KeyedUnarchiver::read(pieces, nullptr, 16);
    KeyedUnarchiver::peekText(pieces, {0, 0});
    const ArchiveRoot root = CocoaSerialize::LoadBytes(bytes);
    if (!root)
        return 0;
    root->root().toValue();
    QString tag;
    CocoaSerialize::RestoreHeader(root, 0, tag);
    for (qint64 index = 0; index < 8; ++index) {
        std::array<qint64, 81> integers{};
        std::array<QString, 11> strings;
        QStringList list;
        ItemRecords items(1);
        FigureRecords figures(1);
        GroupRecords groups(1);
        PartEntries entries(1);
        CocoaSerialize::RestoreArrayInteger(root, index, integers);
        CocoaSerialize::RestoreArrayString(root, index, strings);
        CocoaSerialize::RestoreArrayString(root, index, list);
        CocoaSerialize::RestoreDictionaryBoardC(root, index, items);
        CocoaSerialize::RestoreDictionaryBoardD(root, index, figures);
        CocoaSerialize::RestoreDictionaryBoardG(root, index, groups);
        CocoaSerialize::RestoreDictionaryFennik(root, index, entries);
    }
    return 0;
}
