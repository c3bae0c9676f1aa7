// The peer of the start-up benchmark: a bare Qt program that shows one empty main window.
// With --bars the window also carries a menu bar and a toolbar titled in Japanese, as
// pinloft's does, so that it pays for reading the fonts and finding the ones that draw
// Japanese before it can be measured and mapped; the empty window maps before any font is read.
// With --word its menu bar holds one menu titled "File": what showing any word at all costs.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include <cstring>

namespace {

void addJapaneseBars(QMainWindow &window)
{
    for (const char *title : {"ファイル", "編集", "表示", "書類", "検索", "バインダ", "ウィンドウ", "ヘルプ"})
        window.menuBar()->addMenu(QString::fromUtf8(title));
    auto *toolbar = new QToolBar(&window);
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const char *label : {"新規", "開く", "保存"})
        toolbar->addAction(QString::fromUtf8(label));
    auto *search = new QLineEdit(toolbar);
    search->setFixedWidth(150);
    search->setPlaceholderText(QString::fromUtf8("書類内検索"));
    toolbar->addWidget(search);
    window.addToolBar(Qt::TopToolBarArea, toolbar);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "--bars") == 0)
        addJapaneseBars(window);
    else if (argc > 1 && std::strcmp(argv[1], "--word") == 0)
        window.menuBar()->addMenu(QStringLiteral("File"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
