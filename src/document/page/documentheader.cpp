#include "document/page/documentheader.h"

#include "common/cautiondlg.h"
#include "common/filenames.h"
#include "common/userinteraction.h"
#include "document/archive/cocoaserialize.h"
#include "document/archive/enigma.h"
#include "platform/binarystream.h"
#include "platform/regularfile.h"

#include <QFileInfo>
#include <QStringList>

namespace pinloft {

namespace {

const QString kWrongFormat = QStringLiteral("書類の形式が正しくないので、開けません。");
const QString kNewerVersion = QStringLiteral("このバージョンでは読めない形式です。");
constexpr qint64 kHighestOldVersion = 3;
// Documents of the oldest format never came near this.
constexpr qint64 kMaxOldDocument = qint64(256) << 20;

ContainerHeaderReader &containerReader()
{
    static ContainerHeaderReader reader;
    return reader;
}

bool fieldIsPanel(const QStringList &fields)
{
    return !fields.isEmpty() && fields.first() == u"panel";
}

qint64 versionField(const QStringList &fields)
{
    return fields.size() >= 5 ? fields[4].trimmed().toLongLong() : 0;
}

// Every refusal names the file, so that a user who opened many knows which one it was.
void refuse(const QString &message, const QString &code, const QString &item)
{
    gCautionDlg1(nullptr, message, code.isEmpty() ? item : code + u'\n' + item);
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
    if (consumed)
        *consumed = scrambled->size() + 1;
    const std::optional<QByteArray> text = Enigma::Decode(*scrambled, Enigma::kStringKey);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text).split(u':');
}

bool DocOpenHeadDoc(const QString &item)
{
    return DocOpenHeadDoc(DocumentFile::of(item));
}

bool DocOpenHeadDoc(const DocumentFile &file)
{
    // The kind puts the oldest format first, by its codes or, when they were lost, by its
    // header: a ".pnl" name would send it to the container check, which cannot read it.
    if (file.kind == DocumentFile::Kind::OldestFile)
        return DocOpenHeadDocOld(file.path);
    if (file.kind == DocumentFile::Kind::ContainerFile)
        return DocOpenHeadDocNew(file.path);
    if (file.isDir)
        return DocOpenHeadDocDir(file);
    // A file named like a document that is none (damaged, or something else renamed).
    if (file.bundleName() || gSameText(file.extension, QStringLiteral("pnl"))) {
        refuse(kWrongFormat, QString(), file.path);
        return false;
    }
    refuse(QStringLiteral("未登録のファイルタイプです。"), QString(), file.path);
    return false;
}

bool DocOpenHeadDocNew(const QString &item)
{
    if (!QFileInfo(item).isFile()) {
        refuse(kWrongFormat, QStringLiteral("(4)"), item);
        return false;
    }
    // Without a reader of the container there is no header to read: this version cannot
    // open such a document, which is better said now than after an empty tab appears.
    if (!containerReader()) {
        refuse(kNewerVersion, QString(), item);
        return false;
    }
    const std::optional<QByteArray> header = containerReader()(item);
    if (!header) {
        refuse(kWrongFormat, QStringLiteral("(4)"), item);
        return false;
    }
    const std::optional<QStringList> fields = readScrambledHeader(*header);
    if (!fields || !fieldIsPanel(*fields)) {
        refuse(kWrongFormat, QStringLiteral("(4)"), item);
        return false;
    }
    return true;
}

bool DocOpenHeadDocOld(const QString &item)
{
    const regularfile::Result file = regularfile::read(item, kMaxOldDocument);
    if (!file.ok()) {
        refuse(kWrongFormat, QStringLiteral("(B2)"), item);
        return false;
    }
    const QByteArray &bytes = file.bytes;
    qint64 consumed = 0;
    const std::optional<QStringList> fields = readScrambledHeader(bytes, &consumed);
    if (!fields || !fieldIsPanel(*fields)) {
        refuse(kWrongFormat, QStringLiteral("(B2)"), item);
        return false;
    }
    if (versionField(*fields) > kHighestOldVersion) {
        refuse(kNewerVersion, QString(), item);
        return false;
    }
    // The counted list after the header must lie within the file: a damaged count is a
    // damaged document, not a read past the end.
    BinaryReader in(bytes.mid(consumed));
    const std::optional<qint32> count = in.readInt32();
    const qint64 room = bytes.size() - consumed - 4;
    if (!count || *count < 0 || qint64(*count) * 4 > room) {
        refuse(kWrongFormat, QStringLiteral("(B2)"), item);
        return false;
    }
    return true;
}

bool DocOpenHeadDocDir(const DocumentFile &folder)
{
    const std::optional<QString> &data = folder.dataFile;
    // A bundle without a data file is a damaged document, refused with the format message.
    if (!data || !QFileInfo(*data).isFile()) {
        refuse(kWrongFormat, QStringLiteral("(4)"), folder.path);
        return false;
    }
    // Any other folder is read as the older bundle.
    if (folder.kind == DocumentFile::Kind::CurrentBundle)
        return DocOpenHeadDocSerial(*data);
    return DocOpenHeadDocNew(*data);
}

bool DocOpenHeadDocSerial(const QString &dataFile)
{
    // Only the format tag is read here; the load decodes the archive once. Reading a large
    // file still takes a moment: it runs on a worker.
    QString tag;
    Result read = Result::success();
    ProgressRequest request;
    request.message = QStringLiteral("「") + gFileNameOf(QFileInfo(dataFile).absolutePath()) + QStringLiteral("」を調べています…");
    const bool finished = gUi().runLongTask(request, [&](const std::atomic<bool> &) {
        read = CocoaSerialize::LoadHeaderTag(dataFile, tag);
    });
    if (!finished)
        return false; // the user stopped it
    if (tag == u"ver1" || tag == u"ver2")
        return true;
    // Nothing the user asked to open is refused without a word.
    const QString why = read ? QStringLiteral("このバージョンでは読めない形式です。") : read.message();
    gCautionDlg1(nullptr, kWrongFormat, why + u'\n' + QFileInfo(dataFile).absolutePath());
    return false;
}

} // namespace pinloft
