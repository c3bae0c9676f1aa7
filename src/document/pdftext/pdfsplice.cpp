/*
 * Replaces the data of chosen streams in a PDF held in memory and copies the other objects byte
 * for byte. The object offsets that qpdf read are sorted into spans, each running to the next
 * object or to the table. The spans are then copied or rebuilt in that order while their new
 * offsets are noted, and a fresh table is written from these. A layout that fails a check gives
 * nothing, so the caller can fall back on a full rewrite.
 */
#include "document/pdftext/pdfsplice_p.h"

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace pinloft {

namespace {

// Where an object's text starts, and where the next one's (or the table's) does.
struct Span {
    QPDFObjGen object;
    qsizetype start = 0;
    qsizetype end = 0;
};

QByteArray streamObject(const QPDFObjGen &object, const std::string &data)
{
    // qCompress puts the length before the zlib stream that /FlateDecode reads.
    const QByteArray packed = qCompress(reinterpret_cast<const uchar *>(data.data()), qsizetype(data.size())).mid(4);
    QByteArray text = QByteArray::number(object.getObj());
    text += ' ';
    text += QByteArray::number(object.getGen());
    text += QByteArrayView(" obj\n<< /Length ");
    text += QByteArray::number(packed.size());
    text += QByteArrayView(" /Filter /FlateDecode >>\nstream\n");
    text += packed;
    text += QByteArrayView("\nendstream\nendobj\n");
    return text;
}

} // namespace

std::optional<QByteArray> withStreamsReplaced(const QByteArray &pdf, QPDF &doc,
                                              const std::map<QPDFObjGen, std::string> &streams)
{
    QPDFObjectHandle trailer = doc.getTrailer();
    // /Prev and /XRefStm point to further cross-reference sections, /Type marks a trailer that is
    // itself a cross-reference stream, and /Encrypt would require the new data to be encrypted.
    if (trailer.hasKey("/Prev") || trailer.hasKey("/XRefStm") || trailer.hasKey("/Type") || trailer.hasKey("/Encrypt"))
        return std::nullopt;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return std::nullopt;
    bool ok = false;
    QByteArray number = pdf.mid(startxref + 9, 24).trimmed();
    // The 24 bytes taken may run on into the %%EOF line, which would make the number unreadable.
    number.truncate(number.indexOf('\n') < 0 ? number.size() : number.indexOf('\n'));
    const qsizetype table = number.trimmed().toLongLong(&ok);
    const qsizetype trailerAt = pdf.indexOf("trailer", table);
    if (!ok || table <= 0 || !pdf.mid(table).startsWith("xref") || trailerAt < 0 || trailerAt > startxref)
        return std::nullopt;

    // The objects in the order they stand; the table follows the last one.
    std::vector<Span> spans;
    int highest = 0;
    for (const auto &[object, entry] : doc.getXRefTable()) {
        // Type 1 is an object standing at a byte offset of its own, not inside an object stream.
        if (entry.getType() != 1 || object.getGen() != 0)
            return std::nullopt;
        spans.push_back({object, qsizetype(entry.getOffset()), 0});
        highest = std::max(highest, object.getObj());
    }
    // With generation 0 throughout, each object number occurs once, so a count equal to the
    // highest number means 1 to highest have no gaps. The new table can then be a single section.
    if (spans.size() != size_t(highest))
        return std::nullopt;
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    for (size_t i = 0; i < spans.size(); ++i)
        spans[i].end = i + 1 < spans.size() ? spans[i + 1].start : table;

    QByteArray out;
    out.reserve(pdf.size() + 4096);
    std::vector<qsizetype> offsets(size_t(highest) + 1, 0);
    qsizetype copied = spans.empty() ? table : spans.front().start;
    out.append(pdf.constData(), copied);
    size_t replaced = 0;
    for (const Span &span : spans) {
        const QByteArray head = QByteArray::number(span.object.getObj()).append(QByteArrayView(" 0 obj"));
        // Also turns away an object standing at or after the table, whose span would be empty or
        // negative.
        if (span.end <= span.start || !pdf.mid(span.start, head.size()).startsWith(head))
            return std::nullopt;
        offsets[size_t(span.object.getObj())] = out.size();
        const auto data = streams.find(span.object);
        if (data == streams.end()) {
            out.append(pdf.constData() + span.start, span.end - span.start);
        } else {
            out += streamObject(span.object, data->second);
            ++replaced;
        }
    }
    // A requested object that the table lacks was never written.
    if (replaced != streams.size())
        return std::nullopt;

    const qsizetype movedTable = out.size();
    out += QByteArrayView("xref\n0 ");
    out += QByteArray::number(highest + 1);
    out += QByteArrayView("\n0000000000 65535 f \n");
    char entry[24];
    for (int n = 1; n <= highest; ++n) {
        // Each entry must be exactly 20 bytes: offset 1234 gives 0000001234 00000 n, then a space
        // and a newline.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets[size_t(n)]));
        out += entry;
    }
    // Object numbers have not changed, so the trailer's references still hold.
    out.append(pdf.constData() + trailerAt, startxref - trailerAt);
    out += QByteArrayView("startxref\n");
    out += QByteArray::number(movedTable);
    out += QByteArrayView("\n%%EOF\n");
    return out;
}

} // namespace pinloft
