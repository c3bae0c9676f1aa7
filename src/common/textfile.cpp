/*
 * Reads text files into QString, choosing the encoding from what the bytes show, and brings line
 * ends to a single form. The readers first check that the path exists, then take the bytes through
 * readBytes and decode them with decodeNamed, reporting failures as a status beside an empty text.
 * They differ in how the encoding is found: ggOpenText weighs an XML declaration, a mark, the
 * caller's name and an estimate, ggOpenTextReadAll obeys the caller, and gFileReadAll uses the
 * mark or an estimate and unifies line ends.
 */
#include "common/textfile.h"

#include "common/globals.h"
#include "common/textencoding.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace pinloft {

namespace {

const QString kUtf8 = QStringLiteral("UTF-8");
const QString kUtf16 = QStringLiteral("UTF-16");
const QString kUtf16LE = QStringLiteral("UTF-16LE");
const QString kShiftJis = QStringLiteral("Shift-JIS");

// Text files larger than this are not read whole.
constexpr qint64 kMaxTextFile = qint64(512) << 20;

// Only a plain file is read: a FIFO or device in a linked file's place must not hang the
// program or feed it without end.
std::optional<QByteArray> readBytes(const QString &path)
{
    regularfile::Result file = regularfile::read(path, kMaxTextFile);
    if (!file.ok())
        return std::nullopt;
    // Moved, not copied, since the array may hold hundreds of megabytes.
    return std::move(file.bytes);
}

TextFileText failure(TextReadStatus status)
{
    return TextFileText{status, QString()};
}

QString bomName(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return kUtf8;
    if (bytes.startsWith("\xFE\xFF"))
        return kUtf16;
    if (bytes.startsWith("\xFF\xFE"))
        return kUtf16LE;
    return QString();
}

QString decodeNamed(const QByteArray &bytes, const QString &name)
{
    // gEncGet does not know "UTF-16LE" and would answer UTF-8, so that name is handled before it
    // is asked.
    return gEncDecode(bytes, name == kUtf16LE ? TextEncoding::Utf16LE : gEncGet(name));
}

// The parts may stand anywhere in the line and in any order, but their case must match.
bool declares(const QByteArray &line, const char *encoding)
{
    for (const char *part : {"<?", "xml", "encoding=", encoding, "?>"})
        if (!line.contains(part))
            return false;
    return true;
}

// The first line declares UTF-8 or UTF-16 in an XML declaration (the name in capitals).
QString ggOpenTextEncTag(const QByteArray &bytes)
{
    // The line ends at whichever of CR and LF comes first; without either, the whole content is
    // taken as the line.
    qsizetype end = bytes.size();
    for (const char lineEnd : {'\r', '\n'}) {
        const qsizetype at = bytes.indexOf(lineEnd);
        if (at >= 0 && at < end)
            end = at;
    }
    const QByteArray line = bytes.left(end);
    if (declares(line, "UTF-8"))
        return kUtf8;
    // A UTF-16 declaration is looked for in the line read as big-endian UTF-16, mark or not.
    QStringDecoder bigEndian(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless
                                                            | QStringConverter::Flag::ConvertInitialBom);
    // The decoded line goes back to UTF-8 because declares searches bytes. A little-endian
    // declaration does not match here, as its bytes pair up the wrong way round; such a file is
    // left to its mark.
    if (declares(QString(bigEndian.decode(line)).toUtf8(), "UTF-16"))
        return kUtf16;
    return QString();
}

} // namespace

QString gTextReadStatusMessage(TextReadStatus status)
{
    switch (status) {
    case TextReadStatus::Ok:
        return QString();
    case TextReadStatus::FileNotExists:
        return QStringLiteral("File not Exists.");
    case TextReadStatus::TextInputStreamError:
        return QStringLiteral("Text Input Stream Error.");
    }
    return QString();
}

// On failure both name parameters keep their values. On success encodingName receives the name
// used, while methodName changes only for "tag", "BOM" or "estimate": when the caller's encoding
// is taken, its method stays too.
TextFileText ggOpenText(const QString &path, QString &encodingName, QString &methodName, bool useGiven)
{
    if (!QFileInfo::exists(path))
        return failure(TextReadStatus::FileNotExists);
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return failure(TextReadStatus::TextInputStreamError);

    QString name = ggOpenTextEncTag(*bytes);
    QString method = methodName;
    if (!name.isEmpty()) {
        method = QStringLiteral("tag");
    } else {
        name = bomName(*bytes);
        if (!name.isEmpty())
            method = QStringLiteral("BOM");
    }
    // The caller's name ranks below a declaration and a mark. If it is empty, the estimate below
    // still runs.
    if (name.isEmpty() && useGiven)
        name = encodingName;

    QString text;
    if (!name.isEmpty()) {
        text = decodeNamed(*bytes, name);
    } else {
        // Plain ASCII and an empty file count as UTF-8. Shift-JIS is the last resort, taken
        // without checking that the bytes fit it.
        name = gIsUTF8(*bytes) ? kUtf8 : kShiftJis;
        method = QStringLiteral("estimate");
        text = decodeNamed(*bytes, name);
    }
    encodingName = name;
    methodName = method;
    return TextFileText{TextReadStatus::Ok, text};
}

TextFileText ggOpenTextReadAll(const QString &path, const QString &encodingName)
{
    if (!QFileInfo::exists(path))
        return failure(TextReadStatus::FileNotExists);
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return failure(TextReadStatus::TextInputStreamError);
    return TextFileText{TextReadStatus::Ok, decodeNamed(*bytes, encodingName)};
}

TextFileText gFileReadAll(const QString &path)
{
    if (!QFileInfo::exists(path))
        return failure(TextReadStatus::FileNotExists);
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return failure(TextReadStatus::TextInputStreamError);
    QString name = bomName(*bytes);
    if (name.isEmpty())
        name = gIsUTF8(*bytes) ? kUtf8 : kShiftJis;
    // Line ends are unified after decoding, so UTF-16 pairs are seen as pairs.
    return TextFileText{TextReadStatus::Ok, gUnifyCRLF1(decodeNamed(*bytes, name))};
}

QString gFileReadAllBOM(const QString &path)
{
    QFile file;
    if (regularfile::open(file, path, kMaxTextFile) != regularfile::Status::Ok)
        return QString();
    // Three bytes are enough for the longest mark, EF BB BF. An empty result means either no mark
    // or a file that could not be opened.
    return bomName(file.read(3));
}

// Returns 0 when nothing was replaced, 3 when only CRLF pairs were, and 4 when lone CRs were, with
// or without pairs. "a\r\nb\rc" becomes "a\nb\nc" and gives 4.
int gUnifyCRLF(const QString &text, QString &output)
{
    int code = 0;
    output = text;
    // Pairs go first; replacing single CRs first would turn each pair into two line ends.
    if (output.contains(QStringLiteral("\r\n"))) {
        output.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        code = 3;
    }
    if (output.contains(u'\r')) {
        output.replace(u'\r', u'\n');
        code = 4;
    }
    return code;
}

QString gUnifyCRLF1(const QString &text)
{
    QString output;
    gUnifyCRLF(text, output);
    return output;
}

QString gEstimateCR(const QString &text)
{
    const qsizetype lf = text.count(u'\n');
    const qsizetype cr = text.count(u'\r');
    if (lf == 0 && cr > 0)
        return QStringLiteral("\r");
    if (lf > 0 && cr == 0)
        return QStringLiteral("\n");
    // Equal counts are taken as pairs, without checking that each CR stands before an LF.
    // "a\r\nb\n" has two LFs and one CR, so it gets gCR, as does a text without line ends.
    if (lf > 0 && lf == cr)
        return QStringLiteral("\r\n");
    return gCR;
}

} // namespace pinloft
