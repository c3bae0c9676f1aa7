// The program's icon as windows carry it: named as the menu entry names it, in a few small
// sizes that a window manager takes in one request even on a double-density screen.
#include "app/widgets/appicon.h"

#include "support/testutil.h"

#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace pinloft;

TEST(AppIcon, NamedAsTheMenuEntryAndSmall)
{
    QFile entry(QStringLiteral(PINLOFT_PACKAGING "/pinloft.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains(QByteArray("\nIcon=" + desktopEntryName().toUtf8() + "\n")));

    installApplicationIcon();
    EXPECT_EQ(QGuiApplication::desktopFileName(), desktopEntryName());
    const QIcon icon = QGuiApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_FALSE(sizes.isEmpty());
    qint64 pixels = 0;
    for (const QSize &size : sizes) {
        EXPECT_FALSE(icon.pixmap(size, 1.0).isNull()) << size.width();
        pixels += qint64(size.width()) * size.height() * 4; // at twice the density
    }
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
    // X11's request without the big-requests extension holds 256 KiB.
    EXPECT_LT(pixels * 4, 256 * 1024);
}
