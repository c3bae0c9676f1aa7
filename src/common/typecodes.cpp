/*
 * Reads and writes the type and creator codes inside a file's Finder info. Getters and setters
 * share readCode and writeCode, which differ between the two codes only in the byte offset.
 * Reading tries the extended attribute first and the AppleDouble header second; writing goes to
 * the attribute alone, so a code once written hides the header's on the next read.
 */
#include "common/typecodes.h"

#include "platform/appledouble.h"
#include "platform/extattr.h"

#include <QFileInfo>
#include <QtEndian>

namespace pinloft::FolderItemEx {

namespace {

constexpr qsizetype kFinderInfoSize = 32;
constexpr qsizetype kTypeOffset = 0;
constexpr qsizetype kCreatorOffset = 4;

// Folders keep a window rectangle where files keep their codes.
bool isPlainFile(const QString &item)
{
    const QFileInfo info(item);
    return info.exists() && !info.isDir();
}

// Info too short to hold the whole code gives an empty text, as do four zero bytes; a creator
// needs at least 8 bytes.
QString codeIn(const QByteArray &info, qsizetype offset)
{
    if (info.size() < offset + 4)
        return {};
    const QByteArray code = info.mid(offset, 4);
    if (code == QByteArray(4, '\0'))
        return {};
    return QString::fromLatin1(code);
}

QString readCode(const QString &item, qsizetype offset)
{
    if (!isPlainFile(item))
        return {};
    const auto info = gFinderInfo(item);
    return info ? codeIn(*info, offset) : QString();
}

void writeCode(const QString &item, qsizetype offset, const QString &code)
{
    if (!isPlainFile(item))
        return;
    // Written to the attribute, starting from what the header file says, so the other code
    // and the flags stay.
    QByteArray info = gFinderInfo(item).value_or(QByteArray()).left(kFinderInfoSize);
    // Zeros fill missing or short info, so the store below stays inside the buffer and an
    // untouched code still reads as none.
    if (info.size() < kFinderInfoSize)
        info.append(kFinderInfoSize - info.size(), '\0');
    qToBigEndian(gPackCode(code), info.data() + offset);
    extattr::write(item, extattr::kFinderInfo, info);
}

} // namespace

std::optional<QByteArray> gFinderInfo(const QString &item)
{
    if (auto info = extattr::read(item, extattr::kFinderInfo))
        return info;
    if (!QFileInfo::exists(item))
        return std::nullopt;
    return appledouble::readFinderInfo(item);
}

quint32 gPackCode(const QString &code)
{
    // The padding guarantees the four bytes read next: "ab" becomes "ab" and two spaces,
    // 0x61622020. An empty code becomes four spaces, not zeros, so it does not read back as
    // missing.
    const QByteArray bytes = code.left(4).toLatin1().leftJustified(4, ' ');
    return qFromBigEndian<quint32>(bytes.constData());
}

QString gGetType(const QString &item) { return readCode(item, kTypeOffset); }
QString gGetCreator(const QString &item) { return readCode(item, kCreatorOffset); }
QString gTypeIn(const QByteArray &finderInfo) { return codeIn(finderInfo, kTypeOffset); }
QString gCreatorIn(const QByteArray &finderInfo) { return codeIn(finderInfo, kCreatorOffset); }
void gSetType(const QString &item, const QString &code) { writeCode(item, kTypeOffset, code); }
void gSetCreator(const QString &item, const QString &code) { writeCode(item, kCreatorOffset, code); }

} // namespace pinloft::FolderItemEx
