#pragma once
// FigurePrefDlg ("図形の設定"): the figure settings dialog over the fields its driver filled.
// "設定" checks the entries and stays open with a message when they cannot be taken.
#include "common/dialogfields/figureprefdlgfields.h"

#include <QDialog>

namespace pinloft {

class FigurePrefDlg : public QDialog
{
    Q_OBJECT
public:
    FigurePrefDlg(FigurePrefDlgFields &fields, QWidget *parent = nullptr);
    static void run(FigurePrefDlgFields &fields, QWidget *parent);

protected:
    void reject() override;

private:
    template <typename Handler>
    void handle(Handler &&handler);
    FigurePrefDlgFields &m_d;
};

} // namespace pinloft
