#pragma once
// ItemPrefDlg ("アイテムの設定"): the item settings dialog. Its controls mirror the fields its
// driver filled; its handlers are those of the fields, and "設定" or "キャンセル" end it.
#include "common/dialogfields/itemprefdlgfields.h"

#include <QDialog>

class QStackedWidget;

namespace pinloft {

class ItemPrefDlg : public QDialog
{
    Q_OBJECT
public:
    ItemPrefDlg(ItemPrefDlgFields &fields, QWidget *parent = nullptr);

    // Runs the dialog modally on the fields; pReturn tells how it ended.
    static void run(ItemPrefDlgFields &fields, QWidget *parent);

protected:
    void reject() override;

private:
    void showValues(); // the fields into the widgets
    template <typename Handler>
    void handle(Handler &&handler);

    ItemPrefDlgFields &m_d;
    QStackedWidget *PagePanel1;
};

} // namespace pinloft
