#pragma once
// The main window as a board pane sees it, recording what the pane tells it.
#include "board/boardshell.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>

namespace pinloft::test {

class FakeShell : public BoardShell
{
public:
    int keyFocus = 0; // the window's key catcher took the focus
    QList<bool> saveStates;
    QHash<QString, QString> captions;
    qint64 tool = 0;
    QList<PartEntry> parts; // the palette's live parts, entry numbers from 1

    void showSaveState(bool changed) override { saveStates.append(changed); }
    void focusBoardKeys() override { ++keyFocus; }
    QObject *dialogParent() const override { return nullptr; }
    void documentRenamed(const QString &, const QString &) override {}
    void setMenuCaption(const QString &name, const QString &caption) override { captions.insert(name, caption); }
    qint64 paletteTool() const override { return tool; }
    void selectPaletteTool(qint64 t) override { tool = t; }
    QSize printableSize() const override { return {559, 783}; }
    void printDocument(const Page &) override {}
    void DocOpen2(const QString &, const QString &) override {}
    void partsAdd(const PartEntry &entry) override { parts.append(entry); }
    std::optional<PartEntry> partsCurrent() const override { return std::nullopt; }
    std::optional<PartEntry> partsEntry(qint64 number) const override
    {
        if (number < 1 || number > parts.size())
            return std::nullopt;
        return parts[number - 1];
    }
    Board *GetDestBoard(const QString &) override { return nullptr; }
    void showBoard(const Board &) override {}
};

} // namespace pinloft::test
