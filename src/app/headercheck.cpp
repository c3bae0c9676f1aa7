/*
 * Decides from the header whether a document can be opened, before a tab is made for it.
 * DocOpenHeadDoc picks the check by Mac codes, then by content, then by being a folder; a folder's
 * check goes on to its data file. Except for the serialized form, the header is a length-prefixed
 * scrambled string that decodes to fields separated by ":", the first of which must be "panel".
 * The container format needs a reader installed through setContainerHeaderReader beforehand.
 */
#include "app/headercheck.h"

#include "common/filetypes.h"
#include "platform/binarystream.h"
#include "common/bundlefile.h"
#include "common/cautiondlg.h"
#include "common/filekinds.h"
#include "common/filenames.h"
#include "common/typecodes.h"
#include "document/cocoaserialize.h"
#include "document/enigma.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace pinloft {

namespace {

const QString kWrongFormat = QStringLiteral("書類の形式が正しくないので、開けません。");
const QString kNewerVersion = QStringLiteral("このバージョンでは読めない形式です。");
// Inclusive: an old-format header with version 3 passes, one with 4 is refused as too new.
constexpr qint64 kHighestOldVersion = 3;

ContainerHeaderReader &containerReader()
{
    // Created on first call, so a reader can be installed at any time, even during static
    // initialisation. Until then it is empty, which DocOpenHeadDocNew tests for.
    static ContainerHeaderReader reader;
    return reader;
}

bool fieldIsPanel(const QStringList &fields)
{
    return !fields.isEmpty() && fields.first() == u"panel";
}

qint64 versionField(const QStringList &fields)
{
    // The version is the fifth field: "panel:a:b:c:3" gives 3. A shorter header, or a field that
    // is not a number, gives 0 and so passes the limit on old versions.
    return fields.size() >= 5 ? fields[4].trimmed().toLongLong() : 0;
}

} // namespace

void setContainerHeaderReader(ContainerHeaderReader reader)
{
    containerReader() = std::move(reader);
}

std::optional<QStringList> readScrambledHeader(const QByteArray &stream, qint64 *consumed)
{
    BinaryReader in(stream);
    const std::optional<QByteArray> scrambled = in.readPString();
    if (!scrambled)
        return std::nullopt;
    // Counts the length byte too: a 40-byte string sets 41, the offset of what follows. It is set
    // before decoding, so it says nothing about success, and it is left untouched when no string
    // could be read.
    if (consumed)
        *consumed = scrambled->size() + 1;
    const std::optional<QByteArray> text = Enigma::Decode(*scrambled, Enigma::kStringKey);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text).split(u':');
}

bool gOldestHeaderAtStart(const QString &item)
{
    // A file that carries a type code is judged by that code alone; only files without one have
    // their content read.
    if (!FolderItemEx::gGetType(item).isEmpty())
        return false;
    QFile file(item);
    if (!QFileInfo(item).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // One length byte and at most 255 scrambled bytes.
    const std::optional<QStringList> fields = readScrambledHeader(file.read(256));
    return fields && fieldIsPanel(*fields);
}

bool DocOpenHeadDoc(const QString &item)
{
    if (gFileMatch(item, QStringLiteral("qWv4"), QStringLiteral("Pnl2")))
        return DocOpenHeadDocNew(item);
    // The content test comes second in the condition, so the file is read only when its codes do
    // not match.
    if (gFileMatch(item, QStringLiteral("qWv4"), QStringLiteral("Panl")) || gOldestHeaderAtStart(item))
        return DocOpenHeadDocOld(item);
    if (QFileInfo(item).isDir())
        return DocOpenHeadDocDir(item);
    gCautionDlg1(nullptr, QStringLiteral("未登録のファイルタイプです。"), QString());
    return false;
}

bool DocOpenHeadDocNew(const QString &item)
{
    if (!QFileInfo(item).isFile()) {
        gCautionDlg1(nullptr, kWrongFormat, QStringLiteral("(4)"));
        return false;
    }
    // Without a reader of the container there is no header to read: this version cannot
    // open such a document, which is better said now than after an empty tab appears.
    if (!containerReader()) {
        gCautionDlg1(nullptr, kNewerVersion, QString());
        return false;
    }
    const std::optional<QByteArray> header = containerReader()(item);
    // A header the reader could not deliver ends here without a message from this function.
    if (!header)
        return false;
    const std::optional<QStringList> fields = readScrambledHeader(*header);
    if (!fields || !fieldIsPanel(*fields)) {
        gCautionDlg1(nullptr, kWrongFormat, QStringLiteral("(4)"));
        return false;
    }
    return true;
}

bool DocOpenHeadDocOld(const QString &item)
{
    QFile file(item);
    if (!file.open(QIODevice::ReadOnly)) {
        gCautionDlg1(nullptr, kWrongFormat, QStringLiteral("(B2)"));
        return false;
    }
    // The whole file is needed, not just the header, because the count check below compares
    // against the total size.
    const QByteArray bytes = file.readAll();
    qint64 consumed = 0;
    const std::optional<QStringList> fields = readScrambledHeader(bytes, &consumed);
    if (!fields || !fieldIsPanel(*fields)) {
        gCautionDlg1(nullptr, kWrongFormat, QStringLiteral("(B2)"));
        return false;
    }
    // Tested before the list, so a newer document is reported as newer and not as damaged.
    if (versionField(*fields) > kHighestOldVersion) {
        gCautionDlg1(nullptr, kNewerVersion, QString());
        return false;
    }
    // The counted list after the header must lie within the file: a damaged count is a
    // damaged document, not a read past the end.
    BinaryReader in(bytes.mid(consumed));
    const std::optional<qint32> count = in.readInt32();
    // What is left after the header and the four bytes of the count, at four bytes an entry. In a
    // 100-byte file with 41 bytes consumed the room is 55: a count of 13 needs 52 and passes, 14
    // needs 56 and is refused. The product is taken in 64 bits so that a huge count cannot wrap
    // around to a small one.
    const qint64 room = bytes.size() - consumed - 4;
    if (!count || *count < 0 || qint64(*count) * 4 > room) {
        gCautionDlg1(nullptr, kWrongFormat, QStringLiteral("(B2)"));
        return false;
    }
    return true;
}

bool DocOpenHeadDocDir(const QString &item)
{
    QString body;
    QString extension;
    gExtractBodyAndExtn(gFileNameOf(item), body, extension);
    const std::optional<QString> data = gBundleGetFile(item);
    // A bundle without a data file is a damaged document, refused with the format message.
    if (!data || !QFileInfo(*data).isFile()) {
        gCautionDlg1(nullptr, kWrongFormat, QStringLiteral("(4)"));
        return false;
    }
    // Compares with the entry's whole extension string, which works because PanelDs lists just
    // one. Every other folder is checked as a container through its data file.
    if (gSameText(u'.' + extension, FileTypes::PanelDs().extensions))
        return DocOpenHeadDocSerial(*data);
    return DocOpenHeadDocNew(*data);
}

bool DocOpenHeadDocSerial(const QString &dataFile)
{
    const ArchiveRoot root = CocoaSerialize::LoadData(dataFile);
    // Stays empty when the archive did not load, and an empty tag is refused below.
    QString tag;
    if (root)
        CocoaSerialize::RestoreHeader(root, 0, tag);
    return tag == u"ver1" || tag == u"ver2";
}

} // namespace pinloft
