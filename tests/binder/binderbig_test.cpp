#include "binderviewhost.h"

#include "support/testutil.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>

using namespace pinloft;
using pinloft::test::BinderViewFixture;

namespace {

// The peak resident size of this process so far, in bytes.
qint64 peakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

class BigBinder : public BinderViewFixture {};

TEST_F(BigBinder, FiveThousandDocumentsOpenAndScrollWithinTheMemoryBound)
{
    // Tiny documents: a package whose preview is an A4 sheet at one fifth.
    QImage preview(119, 168, QImage::Format_RGB32);
    preview.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(preview.save(&buffer, "PNG"));
    constexpr int kDocuments = 5000;
    for (int i = 1; i <= kDocuments; ++i)
        ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("%1.pnlds/PICT/1127.png").arg(i, 4, 10, QLatin1Char('0'))), png));

    const qint64 before = peakResident();
    view.InitApp();
    ASSERT_EQ(view.model().pCIcnt, kDocuments);
    EXPECT_EQ(view.model().at(kDocuments).name, "5000.pnlds");
    QImage canvas(host.canvas, QImage::Format_ARGB32_Premultiplied);
    qint64 paints = 0;
    for (qint64 y = 0;; y = std::min(y + host.canvas.height(), view.scroll.maximum)) {
        view.ScrollBarV_ValueChanged(y);
        QPainter g(&canvas);
        view.DrawCanvas(g, Qt::blue);
        ++paints;
        if (y == view.scroll.maximum)
            break;
    }
    // Every thumbnail was drawn once; the cache kept only what its bound allows.
    EXPECT_GT(paints, kDocuments / 3 * 188 / 552);
    EXPECT_EQ(view.thumbnails.reads(), kDocuments);
    EXPECT_LE(view.thumbnails.bytes(), view.thumbnails.maxBytes());
    // All 5,000 thumbnails held at once would take 400 MB. The address sanitizer keeps freed
    // memory in quarantine and the thread sanitizer a shadow of every access, so the process's
    // peak says nothing in such a build.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    if (before > 0)
        EXPECT_LT(peakResident() - before, 300LL * 1024 * 1024);
#else
    Q_UNUSED(before);
#endif
}

} // namespace
