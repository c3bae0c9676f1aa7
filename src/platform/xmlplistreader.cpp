/*
 * Turns XML text into a property list value by recursive descent over a pull reader. One reader is
 * shared by the whole descent, so each step must leave it at the end of the element it was given,
 * or the caller's loop would lose its place. A failure at any level comes back as nullopt and is
 * passed straight up, so no partial value is ever returned.
 */
#include "platform/xmlplistreader.h"

#include <QXmlStreamReader>

namespace pinloft::xmlplist {

namespace {

// Bounds the recursion, and so the stack that nested input can take: the outermost value has depth
// 0, and one at depth 513 makes the whole read fail.
constexpr int kMaxDepth = 512;

class Parser
{
public:
    explicit Parser(const QByteArray &data) : m_xml(data) {}

    std::optional<PlistValue> document()
    {
        // The first step enters the root element, the second the value inside it; an empty "plist"
        // fails at the second.
        if (!nextElement() || m_xml.name() != u"plist" || !nextElement())
            return std::nullopt;
        std::optional<PlistValue> v = value(0);
        // Nothing may follow the one value but the end of "plist".
        if (!v || m_xml.readNextStartElement() || m_xml.hasError() || m_xml.name() != u"plist")
            return std::nullopt;
        return v;
    }

private:
    // False means either the end of the enclosing element or an error in the XML, so loops that
    // stop on it ask ended() which it was.
    bool nextElement() { return m_xml.readNextStartElement(); }

    // Parses the element at which the reader stands, leaving the reader at its end.
    std::optional<PlistValue> value(int depth)
    {
        if (depth > kMaxDepth)
            return std::nullopt;
        const QStringView name = m_xml.name();
        if (name == u"dict")
            return dictionary(depth);
        if (name == u"array") {
            PlistArray items;
            while (nextElement()) {
                std::optional<PlistValue> item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                items.push_back(std::move(*item));
            }
            return ended() ? std::optional<PlistValue>(PlistValue(std::move(items))) : std::nullopt;
        }
        if (name == u"true" || name == u"false") {
            // Taken before skipCurrentElement, since name is a view into the reader's own text and
            // does not outlast its next step.
            const bool b = name == u"true";
            m_xml.skipCurrentElement();
            return ended() ? std::optional<PlistValue>(PlistValue(b)) : std::nullopt;
        }
        // A copy, because reading the text moves the reader on and name would no longer be valid
        // for the comparisons below.
        const QString tag = name.toString();
        const QString text = m_xml.readElementText();
        // A child element inside a plain value also counts as an error here, as readElementText
        // allows text only.
        if (m_xml.hasError())
            return std::nullopt;
        bool ok = true;
        if (tag == u"string")
            return PlistValue(text);
        if (tag == u"integer") {
            // The signed reading comes first so that negative numbers work. 18446744073709551615
            // fails it, passes the unsigned one and is stored as -1.
            const qint64 i = text.trimmed().toLongLong(&ok);
            if (!ok) {
                // Unsigned values above the signed range keep their bit pattern.
                const quint64 u = text.trimmed().toULongLong(&ok);
                return ok ? std::optional<PlistValue>(PlistValue(qint64(u))) : std::nullopt;
            }
            return PlistValue(i);
        }
        if (tag == u"real") {
            const double d = text.trimmed().toDouble(&ok);
            return ok ? std::optional<PlistValue>(PlistValue(d)) : std::nullopt;
        }
        if (tag == u"data") {
            // The strict decoding refuses the line breaks and indents common in XML, so a failure
            // is tried once more with all white space removed; other stray characters still fail.
            auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                decoded = QByteArray::fromBase64Encoding(text.simplified().remove(u' ').toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? std::optional<PlistValue>(PlistValue(*decoded)) : std::nullopt;
        }
        if (tag == u"date") {
            const QDateTime dt = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            return dt.isValid() ? std::optional<PlistValue>(PlistValue(PlistDate::fromDateTime(dt)))
                                : std::nullopt;
        }
        return std::nullopt;
    }

    // Reads strict pairs of a "key" and the value after it; a key without a value, or a value
    // without a key, fails the whole list.
    std::optional<PlistValue> dictionary(int depth)
    {
        PlistDictionary dict;
        while (nextElement()) {
            if (m_xml.name() != u"key")
                return std::nullopt;
            const QString key = m_xml.readElementText();
            if (m_xml.hasError() || !nextElement())
                return std::nullopt;
            std::optional<PlistValue> v = value(depth + 1);
            if (!v)
                return std::nullopt;
            dict.append(key, std::move(*v));
        }
        if (!ended())
            return std::nullopt;
        // Only a lone, non-negative integer under this key makes a reference: a dictionary with
        // CF$UID = 5 becomes PlistUid 5, while one with a second entry or a negative number stays
        // a dictionary.
        if (dict.size() == 1 && dict.begin()->first == u"CF$UID"
            && dict.begin()->second.type() == PlistValue::Type::Integer && dict.begin()->second.toInteger() >= 0)
            return PlistValue(PlistUid{quint64(dict.begin()->second.toInteger())});
        return PlistValue(std::move(dict));
    }

    // Tells a container that was closed properly from one cut short by broken XML.
    bool ended() const { return !m_xml.hasError() && m_xml.isEndElement(); }

    QXmlStreamReader m_xml;
};

} // namespace

std::optional<PlistValue> read(const QByteArray &data)
{
    return Parser(data).document();
}

} // namespace pinloft::xmlplist
