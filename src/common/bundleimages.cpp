#include "common/bundleimages.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library; without this call the linker may drop them.
static void initBundleImageResources()
{
    Q_INIT_RESOURCE(images);
}

namespace pinloft {

namespace {

// Drawn at twice the picture's size, so that it stays sharp on high-density screens.
constexpr qreal kPixelRatio = 2.0;

QImage render(const QString &name)
{
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    if (!renderer.isValid())
        return {};
    QImage image(renderer.defaultSize() * kPixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(kPixelRatio);
    return image;
}

} // namespace

QImage gBundleImage(const QString &name)
{
    static QHash<QString, QImage> cache;
    static const bool initialised = (initBundleImageResources(), true);
    Q_UNUSED(initialised);
    if (const auto found = cache.constFind(name); found != cache.cend())
        return *found;
    const QImage image = render(name);
    if (!image.isNull())
        cache.insert(name, image);
    return image;
}

QStringList gBundleImageNames()
{
#define PINLOFT_BUNDLE_IMAGE_NAME(name) QStringLiteral(#name),
    return {PINLOFT_BUNDLE_IMAGES(PINLOFT_BUNDLE_IMAGE_NAME)};
#undef PINLOFT_BUNDLE_IMAGE_NAME
}

} // namespace pinloft
