#include "document/archive/attributedarchive.h"

#include "document/archive/attributedarchive_p.h"
#include "platform/bplistreader.h"
#include "platform/bplistwriter.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QVariantList>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace pinloft {

using namespace attrarchive;

namespace {

// Builds "$objects" the way NSKeyedArchiver lays it out: "$null" first, each object before
// the objects it refers to, equal strings and class entries stored once.
class ArchiveBuilder
{
public:
    ArchiveBuilder() { m_objects.emplace_back(QStringLiteral("$null")); }

    PlistUid reserve()
    {
        m_objects.emplace_back();
        return PlistUid{m_objects.size() - 1};
    }

    void set(PlistUid uid, PlistValue value) { m_objects[uid.value] = std::move(value); }

    PlistUid add(PlistValue value)
    {
        const PlistUid uid = reserve();
        set(uid, std::move(value));
        return uid;
    }

    PlistUid string(const QString &text)
    {
        if (const auto found = m_strings.constFind(text); found != m_strings.constEnd())
            return PlistUid{*found};
        const PlistUid uid = add(text);
        m_strings.insert(text, uid.value);
        return uid;
    }

    // A class entry as read from another archive, stored once per class name.
    PlistUid classEntry(const PlistDictionary &entry)
    {
        const QString name = entry.value(u"$classname").toText();
        if (const auto found = m_classes.constFind(name); found != m_classes.constEnd())
            return PlistUid{*found};
        const PlistUid uid = add(PlistValue(entry));
        m_classes.insert(name, uid.value);
        return uid;
    }

    // The class entry naming chain (the class first, then its ancestors).
    PlistUid classOf(std::initializer_list<const char *> chain)
    {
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
        top.append(QStringLiteral("$objects"), PlistValue(std::move(m_objects)));
        return bplist::write(PlistValue(std::move(top)));
    }

private:
    PlistArray m_objects;
    QHash<QString, quint64> m_strings;
    QHash<QString, quint64> m_classes;
};

// Cocoa's colour numbers: as many digits as a float holds, no trailing zeros.
QByteArray colorNumber(float v)
{
    return QByteArray::number(double(v), 'g', 9);
}

} // namespace

QByteArray attrarchive::rgbComponents(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    QByteArray components = colorNumber(rgb.redF()) + ' ' + colorNumber(rgb.greenF()) + ' ' + colorNumber(rgb.blueF());
    if (rgb.alpha() != 255)
        components += ' ' + colorNumber(rgb.alphaF());
    return components + '\0';
}

namespace {

// Writes a value tree of attributes kept from another archive, in which each reference is
// {"$ref": object}, as objects of this archive.
class TreeWriter
{
public:
    explicit TreeWriter(ArchiveBuilder &b) : m_b(b) {}

    // The reference of the tree's object, or the tree itself when it is a plain value.
    PlistValue value(const PlistValue &tree)
    {
        switch (tree.type()) {
        case PlistValue::Type::Dictionary: {
            const PlistDictionary &d = tree.dictionary();
            if (d.size() == 1 && d.find(u"$ref"))
                return object(d.value(u"$ref"));
            PlistDictionary out;
            for (const auto &[key, v] : d)
                out.append(key, value(v));
            return PlistValue(std::move(out));
        }
        case PlistValue::Type::Array: {
            PlistArray out;
            for (const PlistValue &v : tree.array())
                out.push_back(value(v));
            return PlistValue(std::move(out));
        }
        default:
            return tree;
        }
    }

private:
    PlistUid object(const PlistValue &tree)
    {
        if (tree.type() == PlistValue::Type::Text) {
            if (tree.toText() == kNullObject)
                return PlistUid{0};
            return m_b.string(tree.toText());
        }
        if (tree.type() == PlistValue::Type::Dictionary && tree.dictionary().contains(u"$classname"))
            return m_b.classEntry(tree.dictionary());
        // The object takes its place before the objects it refers to, as Cocoa lays them out.
        const PlistUid uid = m_b.reserve();
        m_b.set(uid, value(tree));
        return uid;
    }

    ArchiveBuilder &m_b;
};

class AttributeWriter
{
public:
    explicit AttributeWriter(ArchiveBuilder &b) : m_b(b) {}

    // The NSDictionary of a run's attributes, each understood attribute as Cocoa stores it.
    PlistUid dictionary(const QTextCharFormat &f)
    {
        const PlistUid uid = m_b.reserve();
        PlistArray keys, values;
        // Every value is an object of its own, numbers included, named by its reference.
        const auto put = [&](QLatin1StringView key, PlistValue value) {
            keys.emplace_back(m_b.string(key));
            values.emplace_back(value.type() == PlistValue::Type::Uid ? value : m_b.add(std::move(value)));
        };
        const QString name = charFontName(f);
        const bool hasSize = f.hasProperty(QTextFormat::FontPixelSize) || f.hasProperty(QTextFormat::FontPointSize);
        if (!name.isEmpty() || hasSize || f.hasProperty(QTextFormat::FontWeight)
            || f.hasProperty(QTextFormat::FontItalic))
            put(kFont, font(f, name, hasSize));
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().color().isValid())
            put(kColor, color(f.foreground().color(), f.property(AttrColorArchive).toList()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().color().isValid())
            put(kBackgroundColor, color(f.background().color(), f.property(AttrBackgroundArchive).toList()));
        if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
            put(kUnderline, lineStyle(f.underlineStyle() != QTextCharFormat::NoUnderline, AttrUnderlineStyle,
                                      cocoaUnderline(f.underlineStyle()), f));
        if (f.hasProperty(QTextFormat::FontStrikeOut))
            put(kStrikethrough, lineStyle(f.fontStrikeOut(), AttrStrikethroughStyle, kLineSingle, f));
        if (f.hasProperty(QTextFormat::TextVerticalAlignment))
            put(kSuperscript, superscript(f));
        if (f.hasProperty(AttrBaselineOffset))
            put(kBaselineOffset, f.doubleProperty(AttrBaselineOffset));
        else if (f.hasProperty(QTextFormat::TextBaselineOffset) && f.baselineOffset() != 0)
            put(kBaselineOffset, f.baselineOffset() * (charFontName(f).isEmpty() && !hasSize ? kDefaultFontSize
                                                                                              : charFontSize(f, QFont()))
                                     / 100);
        if (f.hasProperty(QTextFormat::FontLetterSpacing) && f.fontLetterSpacingType() == QFont::AbsoluteSpacing)
            put(kKern, f.fontLetterSpacing());
        if (f.isAnchor() && !f.anchorHref().isEmpty())
            put(kLink, f.boolProperty(AttrLinkIsText) ? PlistValue(m_b.string(f.anchorHref())) : PlistValue(url(f.anchorHref())));
        if (f.hasProperty(QTextFormat::BlockAlignment) || f.hasProperty(AttrLineBreakMode)
            || f.hasProperty(AttrParagraphArchive))
            put(kParagraphStyle, paragraph(f));
        if (f.boolProperty(AttrVerticalForms))
            put(kVerticalForms, true);
        // What the run kept of an archive without understanding it goes back unchanged.
        if (f.hasProperty(AttrOtherAttributes)) {
            const std::optional<PlistValue> others = bplist::read(f.property(AttrOtherAttributes).toByteArray());
            if (others && others->type() == PlistValue::Type::Dictionary) {
                TreeWriter trees(m_b);
                for (const auto &[key, tree] : others->dictionary()) {
                    const PlistUid keyUid = m_b.string(key);
                    if (std::find(keys.begin(), keys.end(), PlistValue(keyUid)) != keys.end())
                        continue;
                    const PlistValue written = trees.value(tree);
                    keys.emplace_back(keyUid);
                    values.emplace_back(written.type() == PlistValue::Type::Uid ? written : m_b.add(written));
                }
            }
        }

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
        const bool bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::Bold : traits.bold;
        const bool italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : traits.italic;
        PlistDictionary d;
        d.append(QStringLiteral("NSName"), m_b.string(joinFontName(traits.family, bold, italic)));
        d.append(QStringLiteral("NSSize"), hasSize ? charFontSize(f, QFont()) : kDefaultFontSize);
        d.append(QStringLiteral("NSfFlags"), qint64(16));
        d.append(QStringLiteral("$class"), m_b.classOf({"NSFont", "NSObject"}));
        m_b.set(uid, PlistValue(std::move(d)));
        return uid;
    }

    // The colour as it was archived while it is still the one it gave, else calibrated RGB
    // with the components as text, the form Cocoa has always read.
    PlistUid color(const QColor &colour, const QVariantList &kept)
    {
        if (kept.size() == 2 && kept[1].value<QColor>() == colour)
            if (const std::optional<PlistValue> tree = bplist::read(kept[0].toByteArray()))
                if (const PlistValue written = TreeWriter(m_b).value(*tree); written.type() == PlistValue::Type::Uid)
                    return written.toUid();
        PlistDictionary d;
        d.append(QStringLiteral("NSColorSpace"), qint64(1));
        d.append(QStringLiteral("NSRGB"), rgbComponents(colour));
        d.append(QStringLiteral("$class"), m_b.classOf({"NSColor", "NSObject"}));
        return m_b.add(PlistValue(std::move(d)));
    }

    // An underline or strikethrough: the style read from the archive while the line is the
    // one it gave, else the style of the line Qt has.
    static qint64 lineStyle(bool on, AttrProperty kept, qint64 shown, const QTextCharFormat &f)
    {
        if (!on)
            return kLineNone;
        if (f.hasProperty(kept)) {
            const qint64 style = f.intProperty(kept);
            if (kept == AttrStrikethroughStyle || qtUnderline(style) == f.underlineStyle())
                return style;
        }
        return shown;
    }

    static qint64 superscript(const QTextCharFormat &f)
    {
        const qint64 level = f.intProperty(AttrSuperscriptLevel);
        switch (f.verticalAlignment()) {
        case QTextCharFormat::AlignSuperScript:
            return level > 0 ? level : 1;
        case QTextCharFormat::AlignSubScript:
            return level < 0 ? level : -1;
        default:
            return 0;
        }
    }

    // NSURL: its text relative to no base.
    PlistUid url(const QString &text)
    {
        const PlistUid uid = m_b.reserve();
        PlistDictionary d;
        d.append(QStringLiteral("NS.base"), PlistUid{0});
        d.append(QStringLiteral("NS.relative"), m_b.string(text));
        d.append(QStringLiteral("$class"), m_b.classOf({"NSURL", "NSObject"}));
        m_b.set(uid, PlistValue(std::move(d)));
        return uid;
    }

    PlistUid paragraph(const QTextCharFormat &f)
    {
        // The style as archived, with the alignment and line-break mode the text has now:
        // its tabs, indents and spacing stay as they were.
        const int alignment = f.hasProperty(QTextFormat::BlockAlignment) ? f.intProperty(QTextFormat::BlockAlignment) : -1;
        const int mode = f.hasProperty(AttrLineBreakMode) ? f.intProperty(AttrLineBreakMode) : -1;
        const QVariantList kept = f.property(AttrParagraphArchive).toList();
        if (kept.size() == 3) {
            const std::optional<PlistValue> tree = bplist::read(kept[0].toByteArray());
            if (tree && tree->type() == PlistValue::Type::Dictionary) {
                PlistDictionary style = tree->dictionary();
                if (kept[1].toInt() != alignment)
                    style.insert(QStringLiteral("NSAlignment"),
                                 alignment >= 0 ? cocoaAlignment(Qt::Alignment(alignment)) : qint64(kAlignNatural));
                if (kept[2].toInt() != mode)
                    style.insert(QStringLiteral("NSLineBreakMode"), qint64(mode >= 0 ? mode : 0));
                return m_b.add(TreeWriter(m_b).value(PlistValue(std::move(style))));
            }
        }
        PlistDictionary d;
        d.append(QStringLiteral("NSAlignment"),
                 alignment >= 0 ? cocoaAlignment(Qt::Alignment(alignment)) : qint64(kAlignNatural));
        if (mode >= 0)
            d.append(QStringLiteral("NSLineBreakMode"), qint64(mode));
        d.append(QStringLiteral("$class"), m_b.classOf({"NSParagraphStyle", "NSObject"}));
        return m_b.add(PlistValue(std::move(d)));
    }

    ArchiveBuilder &m_b;
};

// The run table: each number 7 bits a byte, low bits first, the top bit on all but the last.
void appendRunNumber(QByteArray &out, quint64 value)
{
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
    const PlistUid root = b.reserve();
    PlistDictionary attributed;

    PlistDictionary string;
    string.append(QStringLiteral("NS.string"), text.string());
    string.append(QStringLiteral("$class"), b.classOf({"NSMutableString", "NSString", "NSObject"}));
    attributed.append(QStringLiteral("NSString"), b.add(PlistValue(std::move(string))));

    const QList<AttributedString::Run> &runs = text.runs();
    AttributeWriter writer(b);
    if (runs.size() == 1) {
        attributed.append(QStringLiteral("NSAttributes"), writer.dictionary(runs.front().format));
    } else if (runs.size() > 1) {
        // Runs with equal attributes share one dictionary, as Cocoa's archiver does.
        QList<QTextCharFormat> distinct;
        PlistArray dictionaries;
        QByteArray info;
        const PlistUid array = b.reserve();
        // Two numbers of a byte each for most runs.
        info.reserve(2 * runs.size());
        // Runs of two alternating formats are common in long styled text: the slot of the
        // run before the last is tried first, sparing a comparison with every other format.
        qsizetype twoBack = -1;
        qsizetype previous = -1;
        for (const AttributedString::Run &run : runs) {
            qsizetype slot = twoBack >= 0 && distinct[twoBack] == run.format ? twoBack : distinct.indexOf(run.format);
            if (slot < 0) {
                slot = distinct.size();
                distinct.append(run.format);
                dictionaries.emplace_back(writer.dictionary(run.format));
            }
            appendRunNumber(info, quint64(run.length));
            appendRunNumber(info, quint64(slot));
            twoBack = std::exchange(previous, slot);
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
