#pragma once
// BoardWinPref ("書類の設定"): the document settings window, seven pages over the fields its
// driver loaded. "保存" and "キャンセル" end it; "環境設定に合わせる" refills it from the
// application settings and leaves it open.
#include "common/dialogfields/boardwinpreffields.h"

#include <QDialog>

namespace pinloft {

class BoardWinPref : public QDialog
{
    Q_OBJECT
public:
    BoardWinPref(BoardWinPrefFields &fields, QWidget *parent = nullptr);
    static void run(BoardWinPrefFields &fields, QWidget *parent);

    // The page shown ("全般" when the window opens).
    void showPage(int page);

protected:
    void reject() override;

private:
    template <typename Handler>
    void handle(Handler &&handler);
    void BevelButton1_Action();
    BoardWinPrefFields &m_d;
};

} // namespace pinloft
