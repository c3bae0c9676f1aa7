/*
 * Writes an attributed string as a keyed archive in binary property list form. ArchiveBuilder
 * holds one flat table of objects that name each other by index. AttributeWriter adds the
 * attributes of a run to it, and attributedArchive adds the text, the attribute dictionaries and
 * the run table. The root, the dictionaries, the fonts and the run array reserve their index first
 * and are filled in by set once the indexes of their parts are known. The call of finish comes
 * last and wraps the table.
 */
#include "document/attributedarchive.h"

#include "document/attributedarchive_p.h"
#include "platform/bplistwriter.h"

#include <QColor>
#include <QFont>
#include <QHash>

#include <initializer_list>

namespace pinloft {

using namespace attrarchive;

namespace {

// Builds "$objects" the way NSKeyedArchiver lays it out: "$null" first, each object before
// the objects it refers to, equal strings and class entries stored once.
class ArchiveBuilder
{
public:
    ArchiveBuilder() { m_objects.emplace_back(QStringLiteral("$null")); }

    // The entry holds a default value until set fills it, so each reserved index needs its set
    // before finish.
    PlistUid reserve()
    {
        m_objects.emplace_back();
        return PlistUid{m_objects.size() - 1};
    }

    // The uid has to come from this builder; the index is not checked here.
    void set(PlistUid uid, PlistValue value) { m_objects[uid.value] = std::move(value); }

    PlistUid add(PlistValue value)
    {
        const PlistUid uid = reserve();
        set(uid, std::move(value));
        return uid;
    }

    // A key or font name used by many runs takes one entry, found again through m_strings.
    PlistUid string(const QString &text)
    {
        if (const auto found = m_strings.constFind(text); found != m_strings.constEnd())
            return PlistUid{*found};
        const PlistUid uid = add(text);
        m_strings.insert(text, uid.value);
        return uid;
    }

    // The class entry naming chain (the class first, then its ancestors).
    PlistUid classOf(std::initializer_list<const char *> chain)
    {
        // Only the first name is looked up, so a class needs the same chain at each call: a later
        // call with other ancestors would get the entry made first.
        const QString name = QString::fromLatin1(*chain.begin());
        if (const auto found = m_classes.constFind(name); found != m_classes.constEnd())
            return PlistUid{*found};
        PlistArray names;
        for (const char *n : chain)
            names.emplace_back(QString::fromLatin1(n));
        PlistDictionary entry;
        entry.append(QStringLiteral("$classname"), name);
        entry.append(QStringLiteral("$classes"), PlistValue(std::move(names)));
        const PlistUid uid = add(PlistValue(std::move(entry)));
        m_classes.insert(name, uid.value);
        return uid;
    }

    QByteArray finish(PlistUid root)
    {
        PlistDictionary topObjects;
        topObjects.append(QStringLiteral("root"), root);
        PlistDictionary top;
        top.append(QStringLiteral("$version"), qint64(100000));
        top.append(QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver"));
        top.append(QStringLiteral("$top"), PlistValue(std::move(topObjects)));
        // The table is moved out, so the builder is spent after this.
        top.append(QStringLiteral("$objects"), PlistValue(std::move(m_objects)));
        return bplist::write(PlistValue(std::move(top)));
    }

private:
    // The place of an entry is its UID, so entries are appended or filled in place, never moved or
    // removed.
    PlistArray m_objects;
    QHash<QString, quint64> m_strings;
    QHash<QString, quint64> m_classes;
};

// Cocoa's colour numbers: as many digits as a float holds, no trailing zeros.
QByteArray colorNumber(float v)
{
    // A float of 0.2 comes out as 0.200000003 and 1 as plain 1; nine significant digits are enough
    // to read the same float back.
    return QByteArray::number(double(v), 'g', 9);
}

// Adds the attribute objects of a format to the builder it refers to, which must outlive it. It
// keeps nothing between calls, so one writer serves all runs of a text.
class AttributeWriter
{
public:
    explicit AttributeWriter(ArchiveBuilder &b) : m_b(b) {}

    // The NSDictionary of a run's attributes, each understood attribute as Cocoa stores it.
    PlistUid dictionary(const QTextCharFormat &f)
    {
        const PlistUid uid = m_b.reserve();
        // The key at place i belongs to the value at place i, so both arrays are only added to
        // together, through put.
        PlistArray keys, values;
        // Every value is an object of its own, numbers included, named by its reference.
        const auto put = [&](QLatin1StringView key, PlistValue value) {
            keys.emplace_back(m_b.string(key));
            // A font, colour or paragraph style is already in the table and arrives as its
            // reference, which goes in as it is. Adding it again would make an object that is only
            // a reference.
            values.emplace_back(value.type() == PlistValue::Type::Uid ? value : m_b.add(std::move(value)));
        };
        const QString name = charFontName(f);
        const bool hasSize = f.hasProperty(QTextFormat::FontPixelSize) || f.hasProperty(QTextFormat::FontPointSize);
        // Any one of name, size, weight or slant calls for a whole font; the parts the format
        // lacks are filled in by font. A run with none of them gets no font entry.
        if (!name.isEmpty() || hasSize || f.hasProperty(QTextFormat::FontWeight)
            || f.hasProperty(QTextFormat::FontItalic))
            put(kFont, font(f, name, hasSize));
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().color().isValid())
            put(kColor, color(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().color().isValid())
            put(kBackgroundColor, color(f.background().color()));
        // An underline explicitly set to none is stored as 0, while a format that says nothing
        // about it gets no entry.
        if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
            put(kUnderline, qint64(f.fontUnderline() ? 1 : 0));
        if (f.hasProperty(QTextFormat::BlockAlignment) || f.hasProperty(AttrLineBreakMode))
            put(kParagraphStyle, paragraph(f));
        if (f.boolProperty(AttrVerticalForms))
            put(kVerticalForms, true);

        PlistDictionary d;
        d.append(QStringLiteral("NS.keys"), PlistValue(std::move(keys)));
        d.append(QStringLiteral("NS.objects"), PlistValue(std::move(values)));
        d.append(QStringLiteral("$class"), m_b.classOf({"NSDictionary", "NSObject"}));
        m_b.set(uid, PlistValue(std::move(d)));
        return uid;
    }

private:
    PlistUid font(const QTextCharFormat &f, const QString &name, bool hasSize)
    {
        const PlistUid uid = m_b.reserve();
        // The name carries bold and italic; without weight or slant of its own the format
        // keeps what the name says.
        const FontNameTraits traits = splitFontName(name.isEmpty() ? QString(kDefaultFontName) : name);
        // A weight in the format wins either way: Normal on a bold name drops the bold. DemiBold
        // lies below Bold and counts as not bold.
        const bool bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::Bold : traits.bold;
        const bool italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : traits.italic;
        PlistDictionary d;
        d.append(QStringLiteral("NSName"), m_b.string(joinFontName(traits.family, bold, italic)));
        // A font written only for its name, weight or slant takes the default size.
        d.append(QStringLiteral("NSSize"), hasSize ? charFontSize(f, QFont()) : kDefaultFontSize);
        d.append(QStringLiteral("NSfFlags"), qint64(16));
        d.append(QStringLiteral("$class"), m_b.classOf({"NSFont", "NSObject"}));
        m_b.set(uid, PlistValue(std::move(d)));
        return uid;
    }

    // Calibrated RGB with the components as text, the form Cocoa has always read.
    PlistUid color(const QColor &colour)
    {
        // The colour may be in another model, such as HSV; the components below are those of its
        // RGB form.
        const QColor rgb = colour.toRgb();
        QByteArray components = colorNumber(rgb.redF()) + ' ' + colorNumber(rgb.greenF()) + ' '
                                + colorNumber(rgb.blueF());
        // Opaque red gives "1 0 0"; a fourth number follows only for a colour that is not fully
        // opaque.
        if (rgb.alpha() != 255)
            components += ' ' + colorNumber(rgb.alphaF());
        // The closing NUL is part of the data and counts in its length, so "1 0 0" is stored as
        // six bytes.
        components += '\0';
        PlistDictionary d;
        d.append(QStringLiteral("NSColorSpace"), qint64(1));
        d.append(QStringLiteral("NSRGB"), components);
        d.append(QStringLiteral("$class"), m_b.classOf({"NSColor", "NSObject"}));
        return m_b.add(PlistValue(std::move(d)));
    }

    // Alignment is written in either case, natural when the format sets none; the line break mode
    // is written only when the format has one.
    PlistUid paragraph(const QTextCharFormat &f)
    {
        PlistDictionary d;
        const qint64 alignment = f.hasProperty(QTextFormat::BlockAlignment)
                                     ? cocoaAlignment(Qt::Alignment(f.intProperty(QTextFormat::BlockAlignment)))
                                     : kAlignNatural;
        d.append(QStringLiteral("NSAlignment"), alignment);
        if (f.hasProperty(AttrLineBreakMode))
            d.append(QStringLiteral("NSLineBreakMode"), qint64(f.intProperty(AttrLineBreakMode)));
        d.append(QStringLiteral("$class"), m_b.classOf({"NSParagraphStyle", "NSObject"}));
        return m_b.add(PlistValue(std::move(d)));
    }

    ArchiveBuilder &m_b;
};

// The run table: each number 7 bits a byte, low bits first, the top bit on all but the last.
void appendRunNumber(QByteArray &out, quint64 value)
{
    // 300 gives the bytes AC 02: its low seven bits are 2C, which with the top bit make AC, and
    // 300 >> 7 leaves 2. Values below 128, zero included, take one byte.
    while (value >= 0x80) {
        out.append(char(0x80 | (value & 0x7F)));
        value >>= 7;
    }
    out.append(char(value));
}

} // namespace

QByteArray attributedArchive(const AttributedString &text)
{
    ArchiveBuilder b;
    // Reserved before anything else is added, so the root is object 1, right after "$null".
    const PlistUid root = b.reserve();
    PlistDictionary attributed;

    PlistDictionary string;
    // The characters sit in the string object itself, not behind a reference, and do not go
    // through the shared strings.
    string.append(QStringLiteral("NS.string"), text.string());
    string.append(QStringLiteral("$class"), b.classOf({"NSMutableString", "NSString", "NSObject"}));
    attributed.append(QStringLiteral("NSString"), b.add(PlistValue(std::move(string))));

    const QList<AttributedString::Run> &runs = text.runs();
    AttributeWriter writer(b);
    // A single run needs no run table, so its dictionary is named directly. A text without runs
    // gets neither attribute key.
    if (runs.size() == 1) {
        attributed.append(QStringLiteral("NSAttributes"), writer.dictionary(runs.front().format));
    } else if (runs.size() > 1) {
        // Runs with equal attributes share one dictionary, as Cocoa's archiver does.
        QList<QTextCharFormat> distinct;
        // Grows in step with distinct, so a slot found there is also the place of the dictionary
        // in this array.
        PlistArray dictionaries;
        QByteArray info;
        const PlistUid array = b.reserve();
        for (const AttributedString::Run &run : runs) {
            qsizetype slot = distinct.indexOf(run.format);
            if (slot < 0) {
                slot = distinct.size();
                distinct.append(run.format);
                dictionaries.emplace_back(writer.dictionary(run.format));
            }
            // Each run adds its length and then its slot. Lengths 5, 3 and 200 with formats A, B
            // and A give the bytes 05 00, 03 01 and C8 01 00.
            appendRunNumber(info, quint64(run.length));
            appendRunNumber(info, quint64(slot));
        }
        PlistDictionary a;
        a.append(QStringLiteral("NS.objects"), PlistValue(std::move(dictionaries)));
        a.append(QStringLiteral("$class"), b.classOf({"NSArray", "NSObject"}));
        b.set(array, PlistValue(std::move(a)));
        attributed.append(QStringLiteral("NSAttributes"), array);
        attributed.append(QStringLiteral("NSAttributeInfo"), b.add(info));
    }
    attributed.append(QStringLiteral("$class"), b.classOf({"NSAttributedString", "NSObject"}));
    b.set(root, PlistValue(std::move(attributed)));
    return b.finish(root);
}

} // namespace pinloft
