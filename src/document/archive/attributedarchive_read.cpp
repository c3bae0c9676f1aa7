#include "document/archive/attributedarchive.h"

#include "document/archive/attributedarchive_p.h"
#include "platform/bplistreader.h"
#include "platform/bplistwriter.h"
#include "platform/xmlplistreader.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QUrl>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace pinloft {

using namespace attrarchive;

namespace {

// Catalogue colours name a fallback colour, which may itself be one: a few levels are
// enough for anything Cocoa writes.
constexpr int kMaxColorDepth = 4;

// Walks the "$objects" of a keyed archive by archive references. Every lookup is checked;
// a reference out of range reads as no object.
class ArchiveObjects
{
public:
    explicit ArchiveObjects(const PlistArray &objects) : m_objects(objects) {}

    // The object a reference names; null for "$null", for a wrong reference and for a value
    // that is no reference.
    const PlistValue *resolve(const PlistValue &ref) const
    {
        if (ref.type() != PlistValue::Type::Uid)
            return nullptr;
        const quint64 uid = ref.toUid().value;
        if (uid == 0 || uid >= m_objects.size())
            return nullptr;
        return &m_objects[uid];
    }

    // The object under key of an archived object; null when missing.
    const PlistValue *member(const PlistDictionary &object, QStringView key) const
    {
        const PlistValue *ref = object.find(key);
        return ref ? resolve(*ref) : nullptr;
    }

    // True when the object's class is name or derives from it.
    bool isKindOf(const PlistDictionary &object, QStringView name) const
    {
        const PlistValue *cls = member(object, u"$class");
        if (!cls || cls->type() != PlistValue::Type::Dictionary)
            return false;
        const PlistDictionary &c = cls->dictionary();
        if (c.value(u"$classname").toText() == name)
            return true;
        for (const PlistValue &n : c.value(u"$classes").array()) {
            if (n.toText() == name)
                return true;
        }
        return false;
    }

    // Strings are kept directly or as NSString / NSMutableString objects.
    std::optional<QString> text(const PlistValue *object) const
    {
        if (!object)
            return std::nullopt;
        if (object->type() == PlistValue::Type::Text)
            return object->toText();
        if (object->type() != PlistValue::Type::Dictionary)
            return std::nullopt;
        const PlistDictionary &d = object->dictionary();
        if (const PlistValue *s = d.find(u"NS.string"); s && s->type() == PlistValue::Type::Text)
            return s->toText();
        if (const PlistValue *b = d.find(u"NS.bytes"); b && b->type() == PlistValue::Type::Bytes)
            return QString::fromUtf8(b->toBytes());
        return std::nullopt;
    }

    // Data is kept directly or as an NSData / NSMutableData object.
    std::optional<QByteArray> bytes(const PlistValue *object) const
    {
        if (!object)
            return std::nullopt;
        if (object->type() == PlistValue::Type::Bytes)
            return object->toBytes();
        if (object->type() == PlistValue::Type::Dictionary) {
            if (const PlistValue *d = object->dictionary().find(u"NS.data");
                d && d->type() == PlistValue::Type::Bytes)
                return d->toBytes();
        }
        return std::nullopt;
    }

    // The element references of an NSArray object.
    const PlistArray *arrayElements(const PlistValue *object) const
    {
        if (!object || object->type() != PlistValue::Type::Dictionary)
            return nullptr;
        const PlistValue *items = object->dictionary().find(u"NS.objects");
        if (!items || items->type() != PlistValue::Type::Array
            || object->dictionary().contains(u"NS.keys"))
            return nullptr;
        return &items->array();
    }

    // The keys and value references of an NSDictionary object.
    bool dictionaryEntries(const PlistValue *object, const PlistArray *&keys, const PlistArray *&values) const
    {
        if (!object || object->type() != PlistValue::Type::Dictionary)
            return false;
        const PlistValue *k = object->dictionary().find(u"NS.keys");
        const PlistValue *v = object->dictionary().find(u"NS.objects");
        if (!k || !v || k->type() != PlistValue::Type::Array || v->type() != PlistValue::Type::Array
            || k->array().size() != v->array().size())
            return false;
        keys = &k->array();
        values = &v->array();
        return true;
    }

    // The value with every archive reference replaced by {"$ref": object}, for carrying an
    // attribute into another archive; nothing when it nests too deeply or is too large.
    std::optional<PlistValue> tree(const PlistValue &value, int depth, int &budget) const
    {
        if (depth > kMaxTreeDepth || --budget < 0)
            return std::nullopt;
        switch (value.type()) {
        case PlistValue::Type::Uid: {
            const quint64 uid = value.toUid().value;
            PlistDictionary ref;
            if (uid == 0) {
                ref.append(QString(kRefKey), QString(kNullObject));
                return PlistValue(std::move(ref));
            }
            const PlistValue *object = resolve(value);
            if (!object)
                return std::nullopt;
            std::optional<PlistValue> inner = tree(*object, depth + 1, budget);
            if (!inner)
                return std::nullopt;
            ref.append(QString(kRefKey), std::move(*inner));
            return PlistValue(std::move(ref));
        }
        case PlistValue::Type::Array: {
            PlistArray out;
            for (const PlistValue &v : value.array()) {
                std::optional<PlistValue> t = tree(v, depth + 1, budget);
                if (!t)
                    return std::nullopt;
                out.push_back(std::move(*t));
            }
            return PlistValue(std::move(out));
        }
        case PlistValue::Type::Dictionary: {
            PlistDictionary out;
            for (const auto &[key, v] : value.dictionary()) {
                std::optional<PlistValue> t = tree(v, depth + 1, budget);
                if (!t)
                    return std::nullopt;
                out.append(key, std::move(*t));
            }
            return PlistValue(std::move(out));
        }
        default:
            return value;
        }
    }

private:
    static constexpr int kMaxTreeDepth = 24;
    const PlistArray &m_objects;
};

bool isNumber(const PlistValue *v)
{
    return v && (v->type() == PlistValue::Type::Integer || v->type() == PlistValue::Type::Real
                 || v->type() == PlistValue::Type::Boolean);
}

// A number stored directly under key of an object.
std::optional<double> numberMember(const PlistDictionary &object, QStringView key)
{
    const PlistValue *v = object.find(key);
    if (!isNumber(v))
        return std::nullopt;
    const double d = v->toReal();
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

// Colour components as Cocoa keeps them: decimal numbers separated by spaces in ASCII,
// often ended by a NUL byte.
std::optional<QList<double>> components(const std::optional<QByteArray> &data)
{
    if (!data)
        return std::nullopt;
    QByteArray text = *data;
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text.truncate(nul);
    QList<double> values;
    for (const QByteArray &part : text.simplified().split(' ')) {
        if (part.isEmpty())
            continue;
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (!ok || !std::isfinite(v) || values.size() >= 5)
            return std::nullopt;
        values.append(std::clamp(v, 0.0, 1.0));
    }
    return values;
}

QColor rgbColor(const QList<double> &c)
{
    return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(c.size() > 3 ? c[3] : 1.0));
}

QColor grayColor(const QList<double> &c)
{
    return QColor::fromRgbF(float(c[0]), float(c[0]), float(c[0]), float(c.size() > 1 ? c[1] : 1.0));
}

QColor cmykColor(const QList<double> &c)
{
    return QColor::fromCmykF(float(c[0]), float(c[1]), float(c[2]), float(c[3]),
                             float(c.size() > 4 ? c[4] : 1.0))
        .toRgb();
}

// Components of a colour space Cocoa describes by its own object, told apart by count.
QColor colorOfComponents(const QList<double> &c)
{
    switch (c.size()) {
    case 1:
    case 2:
        return grayColor(c);
    case 3:
    case 4:
        return rgbColor(c);
    case 5:
        return cmykColor(c);
    default:
        return {};
    }
}

class AttributeReader
{
public:
    explicit AttributeReader(const ArchiveObjects &objects) : m_o(objects) {}

    // The character format of an attribute dictionary; nothing when it is no dictionary.
    std::optional<QTextCharFormat> format(const PlistValue *dictionary) const
    {
        const PlistArray *keys = nullptr;
        const PlistArray *values = nullptr;
        if (!m_o.dictionaryEntries(dictionary, keys, values))
            return std::nullopt;
        QTextCharFormat f;
        PlistDictionary others;
        for (size_t i = 0; i < keys->size(); ++i) {
            const std::optional<QString> key = m_o.text(m_o.resolve((*keys)[i]));
            if (!key)
                return std::nullopt;
            if (apply(f, *key, m_o.resolve((*values)[i])))
                continue;
            // Kept as archived, to be written back with the run.
            int budget = kMaxTreeNodes;
            if (std::optional<PlistValue> t = m_o.tree((*values)[i], 0, budget))
                others.append(*key, std::move(*t));
        }
        if (f.hasProperty(AttrBaselineOffset)) {
            // Qt shifts by a percentage of the font's size.
            const double size = f.hasProperty(QTextFormat::FontPixelSize) ? f.intProperty(QTextFormat::FontPixelSize)
                                                                           : kDefaultFontSize;
            f.setBaselineOffset(f.doubleProperty(AttrBaselineOffset) / size * 100);
        }
        if (!others.isEmpty())
            f.setProperty(AttrOtherAttributes, bplist::write(PlistValue(std::move(others))));
        return f;
    }

private:
    static constexpr int kMaxTreeNodes = 4096;

    // Sets the attribute on f when it is one the program knows and its value reads; false
    // for any other attribute, which is then kept in its archived form.
    bool apply(QTextCharFormat &f, const QString &key, const PlistValue *value) const
    {
        if (key == kFont) {
            applyFont(f, value);
        } else if (key == kColor || key == kBackgroundColor) {
            const QColor c = color(value, 0);
            if (!c.isValid())
                return false;
            const bool text = key == kColor;
            text ? f.setForeground(c) : f.setBackground(c);
            // Every form but the writer's own (device RGB, grey, CMYK, a catalogue colour, a
            // colour profile, components it would round) is kept to be written back as read.
            if (!isWrittenAsRead(value->dictionary(), c))
                keepArchived(f, text ? AttrColorArchive : AttrBackgroundArchive, value, c);
        } else if (key == kUnderline) {
            if (!isNumber(value))
                return false;
            const qint64 style = value->toInteger();
            // Set as setFontUnderline does: setUnderlineStyle adds a property of old Qt.
            f.setProperty(QTextFormat::TextUnderlineStyle, int(qtUnderline(style)));
            if (style != kLineNone && style != kLineSingle)
                f.setProperty(AttrUnderlineStyle, int(style));
        } else if (key == kStrikethrough) {
            if (!isNumber(value))
                return false;
            const qint64 style = value->toInteger();
            f.setFontStrikeOut(style != kLineNone);
            if (style != kLineNone && style != kLineSingle)
                f.setProperty(AttrStrikethroughStyle, int(style));
        } else if (key == kSuperscript) {
            if (!isNumber(value))
                return false;
            const qint64 level = value->toInteger();
            f.setVerticalAlignment(level > 0   ? QTextCharFormat::AlignSuperScript
                                   : level < 0 ? QTextCharFormat::AlignSubScript
                                               : QTextCharFormat::AlignNormal);
            if (level > 1 || level < -1)
                f.setProperty(AttrSuperscriptLevel, int(std::clamp<qint64>(level, -100, 100)));
        } else if (key == kBaselineOffset) {
            if (!isNumber(value) || !std::isfinite(value->toReal()))
                return false;
            f.setProperty(AttrBaselineOffset, value->toReal());
        } else if (key == kKern) {
            if (!isNumber(value) || !std::isfinite(value->toReal()))
                return false;
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            f.setFontLetterSpacing(value->toReal());
        } else if (key == kLink) {
            return applyLink(f, value);
        } else if (key == kParagraphStyle) {
            applyParagraph(f, value);
        } else if (key == kVerticalForms) {
            if (isNumber(value) && value->toInteger() != 0)
                f.setProperty(AttrVerticalForms, true);
        } else {
            return false;
        }
        return true;
    }

    // Whether the writer would archive the colour it gave exactly as it was read.
    bool isWrittenAsRead(const PlistDictionary &colour, const QColor &gave) const
    {
        const bool calibratedRgb = colour.value(u"NSColorSpace").toInteger() == 1
                                   && std::all_of(colour.begin(), colour.end(), [](const PlistDictionary::Entry &e) {
                                          return e.first == u"NSColorSpace" || e.first == u"NSRGB" || e.first == u"$class";
                                      });
        if (!calibratedRgb)
            return false;
        const std::optional<QByteArray> bytes = componentBytes(colour, u"NSRGB");
        return bytes && *bytes == rgbComponents(gave);
    }

    // Cocoa stores a colour's components as data in the colour itself; a referenced data
    // object reads the same.
    std::optional<QByteArray> componentBytes(const PlistDictionary &colour, QStringView key) const
    {
        const PlistValue *v = colour.find(key);
        if (v && v->type() == PlistValue::Type::Bytes)
            return v->toBytes();
        return m_o.bytes(m_o.member(colour, key));
    }

    // The value as archived, with what it gave, for writing back while the text keeps it.
    void keepArchived(QTextCharFormat &f, AttrProperty property, const PlistValue *value, const QVariant &gave) const
    {
        int budget = kMaxTreeNodes;
        if (!value)
            return;
        if (std::optional<PlistValue> t = m_o.tree(*value, 0, budget)) {
            PlistDictionary ref; // the object itself, as a reference to it
            ref.append(QString(kRefKey), std::move(*t));
            f.setProperty(property, QVariantList{bplist::write(PlistValue(std::move(ref))), gave});
        }
    }

    // A link is an NSURL (its text under "NS.relative", resolved against "NS.base") or a
    // string.
    bool applyLink(QTextCharFormat &f, const PlistValue *value) const
    {
        if (const std::optional<QString> text = m_o.text(value); text && value->type() == PlistValue::Type::Text) {
            f.setAnchor(true);
            f.setAnchorHref(*text);
            f.setProperty(AttrLinkIsText, true);
            return true;
        }
        if (!value || value->type() != PlistValue::Type::Dictionary || !m_o.isKindOf(value->dictionary(), u"NSURL"))
            return false;
        const std::optional<QString> relative = m_o.text(m_o.member(value->dictionary(), u"NS.relative"));
        if (!relative)
            return false;
        QUrl url(*relative);
        if (const PlistValue *base = m_o.member(value->dictionary(), u"NS.base");
            base && base->type() == PlistValue::Type::Dictionary) {
            if (const std::optional<QString> b = m_o.text(m_o.member(base->dictionary(), u"NS.relative")))
                url = QUrl(*b).resolved(url);
        }
        f.setAnchor(true);
        f.setAnchorHref(url.toString());
        return true;
    }

    void applyFont(QTextCharFormat &f, const PlistValue *value) const
    {
        if (!value || value->type() != PlistValue::Type::Dictionary)
            return;
        const PlistDictionary &font = value->dictionary();
        const std::optional<QString> name = m_o.text(m_o.member(font, u"NSName"));
        if (name && !name->isEmpty()) {
            const FontNameTraits t = splitFontName(*name);
            setCharFontName(f, t.family);
            if (t.bold)
                f.setFontWeight(QFont::Bold);
            if (t.italic)
                f.setFontItalic(true);
        }
        if (const std::optional<double> size = numberMember(font, u"NSSize"))
            setCharFontSize(f, *size);
    }

    void applyParagraph(QTextCharFormat &f, const PlistValue *value) const
    {
        if (!value || value->type() != PlistValue::Type::Dictionary)
            return;
        const PlistDictionary &style = value->dictionary();
        if (const std::optional<double> a = numberMember(style, u"NSAlignment")) {
            if (const std::optional<Qt::Alignment> alignment = alignmentFromCocoa(qint64(*a)))
                f.setProperty(QTextFormat::BlockAlignment, int(*alignment));
        }
        // Word wrapping (0) is the default paragraph style's mode.
        if (const std::optional<double> mode = numberMember(style, u"NSLineBreakMode"); mode && *mode != 0)
            f.setProperty(AttrLineBreakMode, int(*mode));
        // The rest of the style (tabs, indents, spacing) stays as it was archived.
        const bool onlyModelled = std::all_of(style.begin(), style.end(), [](const PlistDictionary::Entry &e) {
            return e.first == u"NSAlignment" || e.first == u"NSLineBreakMode" || e.first == u"$class";
        });
        int budget = kMaxTreeNodes;
        if (onlyModelled)
            return;
        if (const std::optional<PlistValue> t = m_o.tree(*value, 0, budget)) {
            const int alignment = f.hasProperty(QTextFormat::BlockAlignment) ? f.intProperty(QTextFormat::BlockAlignment) : -1;
            const int mode = f.hasProperty(AttrLineBreakMode) ? f.intProperty(AttrLineBreakMode) : -1;
            f.setProperty(AttrParagraphArchive, QVariantList{bplist::write(*t), alignment, mode});
        }
    }

    // An invalid colour for forms this reader does not know.
    QColor color(const PlistValue *value, int depth) const
    {
        if (!value || value->type() != PlistValue::Type::Dictionary || depth > kMaxColorDepth)
            return {};
        const PlistDictionary &c = value->dictionary();
        const auto direct = [&](QStringView key) { return components(componentBytes(c, key)); };
        const qint64 space = qint64(numberMember(c, u"NSColorSpace").value_or(-1));
        const std::optional<QList<double>> generic = direct(u"NSComponents");
        switch (space) {
        case 1:
        case 2:
            if (const auto rgb = direct(u"NSRGB"); rgb && rgb->size() >= 3)
                return rgbColor(*rgb);
            break;
        case 3:
        case 4:
            if (const auto white = direct(u"NSWhite"); white && !white->isEmpty())
                return grayColor(*white);
            break;
        case 5:
            // Cocoa's key is spelt "NSCYMK"; the other spelling is read as well.
            if (const auto cmyk = direct(u"NSCYMK"); cmyk && cmyk->size() >= 4)
                return cmykColor(*cmyk);
            if (const auto cmyk = direct(u"NSCMYK"); cmyk && cmyk->size() >= 4)
                return cmykColor(*cmyk);
            break;
        case 6:
            return color(m_o.member(c, u"NSColor"), depth + 1);
        default:
            break;
        }
        return generic ? colorOfComponents(*generic) : QColor();
    }

    const ArchiveObjects &m_o;
};

// One number of the run table: 7 bits a byte, low bits first, the top bit marking that
// another byte follows. False at the data's end or past 63 bits. Read for every run of a
// long text whose head alone is drawn, so it works on bare bytes.
inline bool readRunNumber(const uchar *&p, const uchar *end, quint64 &value)
{
    value = 0;
    for (int shift = 0; shift < 63; shift += 7) {
        if (p == end)
            return false;
        const uchar byte = *p++;
        value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

} // namespace

std::optional<AttributedString> attributedFromArchive(const QByteArray &archive)
{
    return attributedHeadFromArchive(archive, std::numeric_limits<qsizetype>::max());
}

std::optional<AttributedString> attributedHeadFromArchive(const QByteArray &archive, qsizetype limit)
{
    const std::optional<PlistValue> plist =
        archive.startsWith("bplist") ? bplist::read(archive) : xmlplist::read(archive);
    if (!plist || plist->type() != PlistValue::Type::Dictionary)
        return std::nullopt;
    const PlistDictionary &top = plist->dictionary();
    const PlistValue *objectsValue = top.find(u"$objects");
    const PlistValue *topValue = top.find(u"$top");
    if (top.value(u"$archiver").toText() != u"NSKeyedArchiver" || !objectsValue
        || objectsValue->type() != PlistValue::Type::Array || !topValue
        || topValue->type() != PlistValue::Type::Dictionary)
        return std::nullopt;
    const ArchiveObjects objects(objectsValue->array());
    const PlistValue *rootRef = topValue->dictionary().find(u"root");
    const PlistValue *root = rootRef ? objects.resolve(*rootRef) : nullptr;
    if (!root || root->type() != PlistValue::Type::Dictionary
        || !objects.isKindOf(root->dictionary(), u"NSAttributedString"))
        return std::nullopt;
    const PlistDictionary &attributed = root->dictionary();

    // A missing string is the empty string, as Cocoa writes no attributes for it either.
    QString text;
    if (const PlistValue *stringRef = attributed.find(u"NSString"); stringRef && objects.resolve(*stringRef)) {
        const std::optional<QString> s = objects.text(objects.resolve(*stringRef));
        if (!s)
            return std::nullopt;
        text = *s;
    }

    // The whole archive is checked below; only the head is kept.
    const qsizetype kept = std::clamp<qsizetype>(limit, 0, text.size());
    AttributedString result;
    const PlistValue *attributes = objects.member(attributed, u"NSAttributes");
    const AttributeReader reader(objects);
    if (text.isEmpty() || !attributes) {
        result.append(text.left(kept), {});
        return result;
    }
    const PlistValue *infoRef = attributed.find(u"NSAttributeInfo");
    if (!infoRef) {
        // One dictionary for the whole text; a lone dictionary in an array reads the same.
        const PlistArray *single = objects.arrayElements(attributes);
        const std::optional<QTextCharFormat> format =
            reader.format(single && single->size() == 1 ? objects.resolve(single->front()) : attributes);
        if (!format)
            return std::nullopt;
        result.append(text.left(kept), *format);
        return result;
    }

    const PlistArray *dictionaries = objects.arrayElements(attributes);
    const std::optional<QByteArray> info = objects.bytes(objects.resolve(*infoRef));
    if (!dictionaries || !info)
        return std::nullopt;
    std::vector<std::optional<QTextCharFormat>> formats(dictionaries->size());
    const auto *pos = reinterpret_cast<const uchar *>(info->constData());
    const uchar *const end = pos + info->size();
    qsizetype at = 0;
    while (pos != end) {
        quint64 length = 0;
        quint64 index = 0;
        if (!readRunNumber(pos, end, length) || !readRunNumber(pos, end, index)
            || length > quint64(text.size() - at) || index >= formats.size())
            return std::nullopt;
        std::optional<QTextCharFormat> &format = formats[size_t(index)];
        if (!format) {
            format = reader.format(objects.resolve((*dictionaries)[size_t(index)]));
            if (!format)
                return std::nullopt;
        }
        if (at < kept)
            result.append(text.mid(at, std::min(qsizetype(length), kept - at)), *format);
        at += qsizetype(length);
    }
    // Characters the run table does not reach have no attributes.
    if (at < kept)
        result.append(text.mid(at, kept - at), {});
    return result;
}

} // namespace pinloft
