#pragma once
// SelDelDlg ("指定して削除"): the conditions of deleting by condition, kept consistent by the
// fields' handlers. Escape does not end it.
#include "common/dialogfields/seldeldlgfields.h"

#include <QDialog>

namespace pinloft {

class SelDelDlg : public QDialog
{
    Q_OBJECT
public:
    SelDelDlg(SelDelDlgFields &fields, QWidget *parent = nullptr);
    static void run(SelDelDlgFields &fields, QWidget *parent);

protected:
    void reject() override {}

private:
    void showValues();
    SelDelDlgFields &m_d;
};

} // namespace pinloft
