#include "app/widgets/deferrediconstyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

using namespace pinloft;

namespace {

QImage pixels(const QIcon &icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The extension arrows, read late, are the arrows of the style underneath; other icons are
// that style's as they are.
TEST(DeferredIconStyle, DrawsTheArrowsOfTheStyleUnderneath)
{
    DeferredIconStyle style;
    const QStyle::StandardPixmap icons[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                            QStyle::SP_ToolBarVerticalExtensionButton,
                                            QStyle::SP_FileDialogContentsView};
    for (const QStyle::StandardPixmap which : icons) {
        SCOPED_TRACE(int(which));
        const QIcon late = style.standardIcon(which);
        const QIcon base = style.baseStyle()->standardIcon(which);
        ASSERT_FALSE(late.isNull());
        for (const int size : {16, 32}) {
            EXPECT_FALSE(pixels(late, size).isNull());
            EXPECT_EQ(pixels(late, size), pixels(base, size));
        }
        EXPECT_EQ(late.availableSizes(), base.availableSizes());
    }
}

// A window too narrow for its menu bar and tool bar shows their extension buttons, with the
// arrow.
TEST(DeferredIconStyle, ExtensionButtonsOfANarrowWindowShowTheArrow)
{
    // The buttons take their icon as the bars are made, from the application's style.
    const QString previous = QApplication::style()->name();
    QApplication::setStyle(new DeferredIconStyle);
    {
        QMainWindow window;
        for (int i = 0; i < 12; ++i)
            window.menuBar()->addMenu(QStringLiteral("メニュー%1").arg(i));
        QToolBar *bar = window.addToolBar(QStringLiteral("bar"));
        for (int i = 0; i < 12; ++i)
            bar->addAction(QStringLiteral("ボタン%1").arg(i));
        window.resize(160, 120);
        window.show();
        QCoreApplication::processEvents();

        const auto menuExtension = window.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        const auto barExtension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        for (QToolButton *button : {menuExtension, barExtension}) {
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible());
            EXPECT_FALSE(button->icon().isNull());
            EXPECT_FALSE(pixels(button->icon(), 16).isNull());
            EXPECT_FALSE(button->grab().isNull());
        }
    }
    QApplication::setStyle(previous);
}

} // namespace
