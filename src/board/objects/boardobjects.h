#pragma once
// Making and editing the board's objects: the one maker every card comes from, figures, link
// cards from files and addresses, the settings forms of the current item and figure, deleting,
// colouring and fitting them, and link cards' targets (opened, expanded, read again).
#include "board/boardobjects.h"
#include "board/boardpart.h"
#include "common/picture.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace pinloft {

class BoardEditor;
struct UndoFigureMake;
struct UndoItemMake;

class BoardObjects : private BoardPart
{
public:
    BoardObjects(const BoardContext &board, BoardEditor &editor);
    BoardObjects(const BoardObjects &) = delete;
    BoardObjects &operator=(const BoardObjects &) = delete;

    // A plain text in the document's font and size, as a styled-text string.
    QByteArray InitTextStyle2(const QString &text, const QString &style) const;
    // Makes item pCIcnt + 1; x, y are a canvas point (the scroll position is added). Text
    // cards always get their styled text ("itemA"), made from the text when none is given.
    void MakeItem(const QString &kind, qint64 x, qint64 y, qint64 w, qint64 h, qint64 frame, qint64 bkclr,
                  bool selected, bool locked, const QString &text, const QByteArray &style, const Picture &picture,
                  qint64 scale, const QString &path, bool effect, const QString &effStr, qint64 uflg,
                  bool withUndo, const std::optional<QByteArray> &itemA);
    // The same from the values an undo record or a copied object holds (x, y a canvas point).
    void MakeItem(const UndoItemMake &values, bool withUndo);
    void MakeItemNew(qint64 x, qint64 y);
    void DocNewPos();
    // The background of a new card: its kind's colour, or the document's when it follows it.
    qint64 newItemBackground(int ownColour, int followFlag) const;
    void MakeItemText(const QString &text, qint64 x, qint64 y, bool withUndo, const std::optional<QByteArray> &itemA);
    void MakeItemPict(const Picture &picture, qint64 x, qint64 y);
    void MakeFigure2(const QString &kind, qint64 pen, qint64 color, qint64 colorF, qint64 x1, qint64 y1, qint64 x2,
                     qint64 y2, bool selected, bool withUndo);
    void MakeFigure2(const UndoFigureMake &values, bool withUndo);
    // A figure drawn with the palette's tool from (x1, y1) to (x2, y2), document coordinates.
    void MakeFigure(qint64 x1, qint64 y1, qint64 x2, qint64 y2);
    // Link cards from files; false when nothing was made (the user has been told why).
    bool MakeItemTextF(const QString &file, qint64 x, qint64 y);
    bool MakeItemPictF(const QString &file, qint64 x, qint64 y);
    bool MakeItemTbloF(const QString &file, qint64 x, qint64 y);
    bool MakeItemBinderF(const QString &folder, qint64 x, qint64 y);
    bool MakeItemChildF(const QString &file, qint64 x, qint64 y);
    bool MakeItemAddress(const QString &kind, const QString &file, const QString &address, qint64 x, qint64 y);
    // The card that fits the file.
    void MakeItemLink(const QString &file, qint64 x, qint64 y);
    // New text (0), link (1), child (2) or binder (3) card at a canvas point.
    void MakeItemOpen(qint64 type, qint64 x, qint64 y);
    std::optional<QString> MakeItemOpenDrg(const QString &filter);
    // Settings of the current item and figure: what the dialog shows, and applying its answer
    // as one undo step. Nothing when not exactly one of its class is selected.
    std::optional<ItemPrefForm> ItemPrefFill() const;
    void ItemPrefApply(const ItemPrefForm &answer);
    std::optional<FigurePrefForm> FigurePrefFill() const;
    void FigurePrefApply(const FigurePrefForm &answer);
    void ItemDelete();
    void FigureDelete();
    void ItemBkClr();
    void ItemSizeFit();
    void LinkExpand();
    void LinkExpandText();
    void LinkExpandPict();
    void LinkLaunch();
    void LinkLaunchBind();
    // Reads the current link card's target again; quiet: a missing target ends it silently.
    void LinkReload(bool quiet);
    static bool LinkReload2(const QString &file, const QString &encoding, QString &text);
    bool LinkReloadSearch();
    // A picture or table link card; false after telling the user the file gave no picture.
    bool makePictureLink(const QString &kind, const QString &file, qint64 x, qint64 y, const QString &unreadable);
    // Reads the target of card n again; false when it was not read.
    bool reloadLink(qint64 n, bool quiet);

private:
    // The document changed: draw it again and mark it.
    void documentChanged();
    bool unbounded() const;

    BoardEditor &m_editor;
};

} // namespace pinloft
