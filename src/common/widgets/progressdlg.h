#pragma once
// ProgressDlg ("進行状況"): the window the long exports of a whole binder show while they run.
// It has no buttons and cannot be closed by the user; the export that opened it closes it.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace pinloft {

class ProgressDlg : public QDialog
{
    Q_OBJECT
public:
    // The open window, or a new one (value 0, maximum 100) shown at once.
    static ProgressDlg *instance(QWidget *parent = nullptr);

    QProgressBar *ProgressBar1;
    QLabel *StaticText1;
    QProgressBar *ChasingArrows1; // a busy indicator

protected:
    void reject() override {}
    void closeEvent(QCloseEvent *event) override;

private:
    explicit ProgressDlg(QWidget *parent);
    bool m_closing = false;
    friend void closeProgressDlg();
};

// Closes the open progress window, if any; the next instance() starts afresh.
void closeProgressDlg();

} // namespace pinloft
