#pragma once
// The palette's two sheets over their fields (parts/partsdlgfields.h): its settings ("設定")
// and the settings of one entry ("アイテムの設定"). Each applies its results only on confirm.
#include "parts/clipset.h"
#include "parts/partsdlgfields.h"

#include <QDialog>

class QWidget;

namespace pinloft {

class PartsWinPref : public QDialog
{
    Q_OBJECT
public:
    PartsWinPref(PartsWinPrefFields &fields, QWidget *parent = nullptr);
    void accept() override;
    void reject() override;

private:
    PartsWinPrefFields &m_d;
};

class ItemInfoDlg : public QDialog
{
    Q_OBJECT
public:
    ItemInfoDlg(ItemInfoDlgFields &fields, QWidget *parent = nullptr);
    void accept() override;
    void reject() override;

private:
    template <typename Handler>
    void handle(Handler &&handler);
    ItemInfoDlgFields &m_d;
};

// Palette settings; true when the user saved them (the palette then holds them).
bool GenPartsDlg(ClipSet &palette, QWidget *parent);
// The entry's position, size, scale, frame, background, lock and vertical writing; true when
// the user confirmed (the entry then holds the new values).
bool GenItemDlg(ClipSet &palette, PartEntry &part, QWidget *parent);

} // namespace pinloft
