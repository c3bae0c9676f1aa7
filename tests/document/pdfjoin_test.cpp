#include "document/export/pdfexport.h"
#include "document/export/pdfjoin.h"
#include "document/exportfixture.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// One page's file as the book writes it alone: Qt's writer's, its text mended.
QByteArray onePageFile(const QString &text)
{
    ExportDoc d(200, 100);
    d.card(QStringLiteral("text"), 10, 10, 180, 40, text);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    PdfBook book(&out, QStringLiteral("本"));
    EXPECT_TRUE(SaveExportPDFNSX1(book, d.page, {}));
    EXPECT_TRUE(book.finish());
    return out.data();
}

// bytes with one text replaced by another of the same length, so that every offset holds.
QByteArray withSameLengthText(QByteArray bytes, const QByteArray &from, QByteArray to)
{
    to = to.leftJustified(from.size(), ' ');
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return at < 0 ? bytes : bytes.replace(at, from.size(), to);
}

// A device that takes the first limit bytes written to it and fails on the rest.
class FullDevice : public QBuffer
{
public:
    explicit FullDevice(qint64 limit) : m_limit(limit) {}

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        if (size() + len > m_limit)
            return -1;
        return QBuffer::writeData(data, len);
    }

private:
    qint64 m_limit;
};

} // namespace

// A file laid out otherwise than the join can copy is refused, never joined with what it
// would lose: a page tree or catalog that holds more than the join writes again, object
// streams, a file cut short.
TEST(PdfJoinTest, RefusesAFileItCannotCopyWhole)
{
    const QByteArray file = onePageFile(QStringLiteral("一枚目"));
    ASSERT_TRUE(file.startsWith("%PDF"));
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        PdfJoin join(&out);
        EXPECT_TRUE(join.add(file));
        EXPECT_TRUE(join.add(file));
        EXPECT_TRUE(join.finish());
    }
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    std::vector<Case> cases{
        {"a page tree that passes a rotation on", withSameLengthText(file, "/ProcSet [/PDF /Text /ImageB /ImageC]", "/Rotate 90")},
        {"a catalog with a language", withSameLengthText(file, "/Type /Catalog", "/Lang (ja)")},
        {"cut short", file.left(file.size() / 2)},
        {"not a PDF", QByteArray("startxref\n12\n%%EOF\n")},
    };
    if (!QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) {
        QTemporaryDir dir;
        QFile plain(dir.filePath(QStringLiteral("plain.pdf")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly) && plain.write(file) == file.size());
        plain.close();
        const QString packed = dir.filePath(QStringLiteral("packed.pdf"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--object-streams=generate"), plain.fileName(), packed}), 0);
        QFile read(packed);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        cases.push_back({"object streams", read.readAll()});
    }
    for (const Case &c : cases) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        PdfJoin join(&out);
        EXPECT_TRUE(join.add(file)) << c.what;
        EXPECT_FALSE(join.add(c.bytes)) << c.what;
        EXPECT_FALSE(join.add(file)) << c.what << ": the join stays spoilt";
        EXPECT_FALSE(join.finish()) << c.what;
    }
}

// A device that fails while runs are being joined fails the book, wherever in the file.
TEST(PdfJoinTest, ABookWhoseDeviceFailsMidwayIsNotFinished)
{
    std::vector<ExportDoc> docs;
    for (const QString &text : {QStringLiteral("一枚目"), QStringLiteral("二枚目"), QStringLiteral("三枚目")}) {
        docs.emplace_back(200, 100);
        docs.back().card(QStringLiteral("text"), 10, 10, 180, 40, text);
    }
    const auto write = [&](QIODevice &device) {
        PdfBook book(&device, QStringLiteral("本"));
        // A run a page.
        book.expectPages(qint64(docs.size()), int(docs.size()));
        for (const ExportDoc &d : docs)
            EXPECT_TRUE(SaveExportPDFNSX1(book, d.page, {}));
        return book.finish();
    };
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    ASSERT_TRUE(write(whole));
    const qint64 size = whole.size();
    // In the first two runs' bytes, in the third run's, in the closing table.
    for (const qint64 limit : {qint64(0), size * 4 / 5, size - 10}) {
        FullDevice device(limit);
        device.open(QIODevice::WriteOnly);
        EXPECT_FALSE(write(device)) << limit << " of " << size;
    }
}
