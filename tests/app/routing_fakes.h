/*
 * Answers the main window's questions from public fields that a test sets beforehand, and notes
 * the commands, keys and other calls it gets in one list, in order of arrival. Prefixes such as
 * "menu:" and "fnc:" tell by which way a command came.
 */
#pragma once
// A pane that records what reaches it, for the main window's tests.
#include "common/menutable.h"
#include "common/panehost.h"

#include <QStringList>

namespace pinloft::test {

class FakePane : public Pane
{
public:
    explicit FakePane(PaneKind kind, QString title = QString(), QString path = QString())
        : kind(kind), title(std::move(title)), path(std::move(path))
    {
    }

    PaneKind paneKind() const override { return kind; }
    QString pTitle() const override { return title; }
    QString panePath() const override { return path; }
    bool pChanged() const override { return changed; }
    void actionMenu(const QString &name) override { calls << QStringLiteral("menu:") + name; }
    bool actionMenuFnc(const QString &name) override
    {
        // Noted before the answer is given, so a command answered with false still shows up.
        calls << QStringLiteral("fnc:") + name;
        return fncAnswer;
    }
    void enableMenuItems(MenuModel &menu) override
    {
        // Only switches items on; one that is not named keeps the state the menu had before.
        for (const QString &n : enables)
            menu.setEnabled(n, true);
    }
    void actionKeyDown(const QString &key) override { calls << QStringLiteral("key:") + key; }
    bool closeWin() override
    {
        calls << QStringLiteral("close");
        return cancelClose;
    }
    void setToggleMenuCaption(MenuModel &) override { calls << QStringLiteral("toggle"); }
    void genFindDlg1(const QString &text) override { calls << QStringLiteral("find:") + text; }
    void setDrawMode(qint64 tool) override { drawMode_ = tool; }
    qint64 drawMode() const override { return drawMode_; }
    void showNextText() override { calls << QStringLiteral("next"); }
    bool pFindNext() const override { return findNext; }

    PaneKind kind;
    QString title;
    QString path;
    bool changed = false;
    bool fncAnswer = false;
    bool cancelClose = false;
    bool findNext = false;
    qint64 drawMode_ = 0;
    QStringList enables;
    // Nothing here empties the list, so a pane used twice shows its earlier notes too.
    QStringList calls;
};

} // namespace pinloft::test
