// libFuzzer target for the binder's scan of its folder: the binder's settings file and a
// document package with its data file and its preview picture, read as opening a binder reads
// them. The input holds the three files, each of the first two after its 16-bit big-endian
// length. Besides "no crash, no hang", it checks that the scan makes one entry for the package
// and that the entry's thumbnail size is that of the preview that reads.
#include "binder/binderscan.h"
#include "binder/bindersettings.h"
#include "common/bundlefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace pinloft;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

QByteArray take(const QByteArray &bytes, qsizetype &at)
{
    if (at + 2 > bytes.size()) {
        at = bytes.size();
        return {};
    }
    const qsizetype length = qMin<qsizetype>((uchar(bytes[at]) << 8) | uchar(bytes[at + 1]), bytes.size() - at - 2);
    const QByteArray part = bytes.mid(at + 2, length);
    at += 2 + length;
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "binder_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype at = 0;
    const QByteArray settingsFile = take(bytes, at);
    const QByteArray dataFile = take(bytes, at);
    const QByteArray preview = bytes.mid(at);

    QTemporaryDir binder;
    check(binder.isValid());
    BinderSettings settings = BinderSettings::InitPref();
    writeFile(QDir(binder.path()).filePath(gBinderPrefName(settings.pPrefix)), settingsFile);
    const QString package = QDir(binder.path()).filePath(QStringLiteral("a.pnlds"));
    writeFile(QDir(package).filePath(QString::fromLatin1(kDataForkName)), dataFile);
    writeFile(QDir(package).filePath(QStringLiteral("PICT/1127.png")), preview);

    (void)settings.LoadPref(binder.path());
    BinderModel model;
    (void)LoadContent(model, binder.path(), settings.pPrefix);
    check(model.pCItem.size() == model.pCIcnt + 1 && model.pCId.size() == model.pCIcnt + 1);
    check(model.pCIcnt <= 1);
    for (qint64 n = 1; n <= model.pCIcnt; ++n) {
        const BinderEntry &entry = model.pCItem[n];
        // A preview that reads is laid out at its own size.
        const QImage picture = gBinderPreview(entry.path);
        if (!picture.isNull())
            check(entry.pict && picture.size() == QSize(int(entry.w), int(entry.h)));
    }
    return 0;
}
