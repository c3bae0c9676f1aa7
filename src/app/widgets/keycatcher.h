#pragma once
// EditField1: the read-only text area out of sight that holds the keyboard focus for the
// boards and hands every typed key to the board of the current tab.
#include <QPlainTextEdit>

#include <functional>

namespace pinloft {

class KeyCatcher : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit KeyCatcher(QWidget *parent = nullptr);

    std::function<void(const QString &key)> onKey;
    // The area got the focus; called once screen readers were told so, so that the pane can
    // tell them where the keys act.
    std::function<void()> onFocusIn;
    // The space bar pressed or released (not its repeats).
    std::function<void(bool held)> onSpace;

    // A key as the boards compare it: one character.
    static QString keyText(const QKeyEvent *event);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab and Shift+Tab are board keys here, not a move of the focus.
    bool focusNextPrevChild(bool next) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

} // namespace pinloft
