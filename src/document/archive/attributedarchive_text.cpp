// The text of an archived attributed string, read straight from the binary property list:
// the root object's "NSString", kept directly or as an NSString object.
#include "document/archive/attributedarchive.h"

#include "platform/bplistreader.h"

namespace pinloft {

namespace {

using Kind = BplistReader::Kind;

// The object that an archive reference (a UID object at ref) names in "$objects".
std::optional<BplistReader::Object> resolve(const BplistReader &r, const BplistReader::Object &objects,
                                            std::optional<quint64> ref)
{
    BplistReader::Object uid;
    // Reference 0 is "$null".
    if (!ref || !r.object(*ref, uid) || uid.kind != Kind::Uid || r.uid(uid) == 0)
        return std::nullopt;
    // A UID is an index into "$objects", not a reference of the file itself, so refAt translates
    // it. In what attributedArchive writes, for example, UID 1 is the root, right after "$null".
    const std::optional<quint64> target = r.refAt(objects, r.uid(uid));
    BplistReader::Object out;
    if (!target || !r.object(*target, out))
        return std::nullopt;
    return out;
}

// Nullopt means an object that holds no text in a form known here. The caller passes that on as a
// failed read, while a missing or "$null" string counts as empty text.
std::optional<QString> textOf(const BplistReader &r, const BplistReader::Object &o)
{
    if (o.kind == Kind::Ascii || o.kind == Kind::Utf16)
        return r.string(o);
    if (o.kind != Kind::Dictionary)
        return std::nullopt;
    BplistReader::Object inner;
    // NS.string holds its text in place, as attributedArchive writes it, so its reference is read
    // directly and not through resolve. A value of another kind falls through to NS.bytes.
    if (const auto s = r.find(o, "NS.string"); s && r.object(*s, inner)
        && (inner.kind == Kind::Ascii || inner.kind == Kind::Utf16))
        return r.string(inner);
    if (const auto b = r.find(o, "NS.bytes"); b && r.object(*b, inner) && inner.kind == Kind::Data)
        return QString::fromUtf8(r.view(inner));
    return std::nullopt;
}

} // namespace

std::optional<QString> attributedPlainText(const QByteArray &archive)
{
    // Bytes without the binary signature go through the full decoder, which gives the whole
    // attributed string, and just its text is kept.
    if (!archive.startsWith("bplist")) {
        const std::optional<AttributedString> decoded = attributedFromArchive(archive);
        return decoded ? std::optional(decoded->string()) : std::nullopt;
    }
    BplistReader r(archive);
    BplistReader::Object top, objects, topDict, archiver, root;
    if (!r.open() || !r.object(r.topObject(), top) || top.kind != Kind::Dictionary)
        return std::nullopt;
    const auto archiverRef = r.find(top, "$archiver");
    const auto objectsRef = r.find(top, "$objects");
    const auto topRef = r.find(top, "$top");
    // The order of the tests matters: a reference is known to exist before it is followed, and
    // "$objects" and "$top" are loaded before their kinds are looked at.
    if (!archiverRef || !objectsRef || !topRef || !r.object(*archiverRef, archiver)
        || r.view(archiver) != QByteArrayView("NSKeyedArchiver") || !r.object(*objectsRef, objects)
        || objects.kind != Kind::Array || !r.object(*topRef, topDict) || topDict.kind != Kind::Dictionary)
        return std::nullopt;
    const std::optional<BplistReader::Object> rootObject = resolve(r, objects, r.find(topDict, "root"));
    if (!rootObject || rootObject->kind != Kind::Dictionary)
        return std::nullopt;
    const std::optional<quint64> stringRef = r.find(*rootObject, "NSString");
    if (!stringRef)
        return QString(); // a missing string is the empty string
    const std::optional<BplistReader::Object> string = resolve(r, objects, stringRef);
    if (!string)
        return QString(); // "$null"
    return textOf(r, *string);
}

} // namespace pinloft
