#include "common/widgets/widgetuserinteraction.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pinloft"));
    pinloft::setUserInteraction(std::make_unique<pinloft::WidgetUserInteraction>());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pinloft II"));
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
