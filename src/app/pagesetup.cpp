/*
 * Turns a page layout into a tagged run of integers and back, and moves it between the preference
 * folder and the shared printInfo. Reading checks the tag, the length and the ranges before it
 * builds a layout, so bad data never reaches printInfo. OpenPinfo sets printInfo in every case,
 * while SavePinfo only reads it.
 */
#include "app/pagesetup.h"

#include "app/preffile.h"
#include "platform/binarystream.h"
#include "common/trace.h"

#include <QPageSize>

#include <cmath>

namespace pinloft {

namespace {
constexpr char kPinfoTag[] = "pinfo:1";
constexpr double kScale = 1000.0;
// Times kScale this is 200,000,000, which still fits a qint32.
constexpr double kMaxPoints = 200000.0; // far beyond any paper

qint32 scaled(double points)
{
    // The bound comes before the cast, which could overflow otherwise. A width of 595.276 becomes
    // 595276.
    return static_cast<qint32>(std::lround(qBound(-kMaxPoints, points, kMaxPoints) * kScale));
}
} // namespace

QByteArray WritePinfo(const QPageLayout &layout)
{
    QByteArray out;
    BinaryWriter w(&out);
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF m = layout.margins(); // in the layout's own units, which it keeps exactly
    w.writePString(kPinfoTag);
    w.writeInt32(layout.pageSize().id());
    w.writeInt32(scaled(size.width()));
    w.writeInt32(scaled(size.height()));
    w.writeInt32(layout.orientation());
    w.writeInt32(layout.units());
    for (const double v : {m.left(), m.top(), m.right(), m.bottom()})
        w.writeInt32(scaled(v));
    return out;
}

std::optional<QPageLayout> ReadPinfo(const QByteArray &file)
{
    BinaryReader r(file);
    if (r.readPString() != QByteArray(kPinfoTag))
        return std::nullopt;
    qint32 v[9];
    for (qint32 &field : v) {
        const auto n = r.readInt32();
        if (!n)
            return std::nullopt;
        field = *n;
    }
    // These names must keep the order in which WritePinfo writes the fields.
    const auto [id, width, height, orientation, units, left, top, right, bottom] = v;
    // The checks come first because the casts to Qt's enums below accept any number.
    if (id < 0 || id > QPageSize::LastPageSize || width <= 0 || height <= 0
        || width > kMaxPoints * kScale || height > kMaxPoints * kScale
        || (orientation != QPageLayout::Portrait && orientation != QPageLayout::Landscape)
        || units < QPageLayout::Millimeter || units > QPageLayout::Cicero
        || left < 0 || top < 0 || right < 0 || bottom < 0)
        return std::nullopt;
    // Width and height count only for a custom size. A standard id takes its dimensions from Qt,
    // and ExactMatch keeps a custom size from turning into a merely similar standard one.
    const QPageSize size = id == QPageSize::Custom
                               ? QPageSize(QSizeF(width / kScale, height / kScale), QPageSize::Point,
                                           QString(), QPageSize::ExactMatch)
                               : QPageSize(QPageSize::PageSizeId(id));
    const QMarginsF margins(left / kScale, top / kScale, right / kScale, bottom / kScale);
    const QPageLayout layout(size, QPageLayout::Orientation(orientation), margins, QPageLayout::Unit(units));
    // The layout may adjust margins it cannot hold, so a difference from those read means they
    // were unusable.
    if (!layout.isValid() || layout.margins() != margins)
        return std::nullopt; // margins that do not fit the paper
    return layout;
}

void OpenPinfo()
{
    const auto file = readPrefFolderFile(QStringLiteral("pinfo"));
    std::optional<QPageLayout> layout;
    if (file) {
        layout = ReadPinfo(*file);
        if (!layout)
            TRACE(QStringLiteral("pinfo is damaged; the default page setup is used"));
    }
    gPrintDialog().printInfo = layout.value_or(defaultPageLayout());
}

bool SavePinfo()
{
    // False here also covers the ordinary case that there was nothing to save.
    if (!gPrintDialog().saved || !gPrefFolderExists())
        return false;
    return writePrefFolderFile(QStringLiteral("pinfo"), WritePinfo(gPrintDialog().printInfo), false);
}

} // namespace pinloft
