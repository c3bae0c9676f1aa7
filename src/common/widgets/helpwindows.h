#pragma once
// The key help window ("キーアサインについて"), which lists the board's keys and clicks that are
// not menu shortcuts, and the about panel. At most one of each is open; the accessors give
// the open one or make one.
#include <QDialog>

class QLabel;

namespace pinloft {

class HelpWin : public QDialog
{
    Q_OBJECT
public:
    // The open window, or a new one shown at once.
    static HelpWin *instance(QWidget *parent);
    QLabel *StaticText1, *StaticText3, *StaticText8;

    // The two columns, line by line: the board's keys and clicks as they are bound.
    static QString leftColumn();
    static QString rightColumn();

private:
    explicit HelpWin(QWidget *parent);
};

class AboutPanel : public QDialog
{
    Q_OBJECT
public:
    explicit AboutPanel(QWidget *parent = nullptr);
    QLabel *StaticText1, *StaticText2, *StaticText3, *Label1;

protected:
    // A click anywhere on the panel hides it.
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace pinloft
