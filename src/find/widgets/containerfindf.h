#pragma once
// ContainerFindF: the find-in-files panel, all of find in files the user sees: the search
// field and its find button, the scope popup, "次を検索", the hit list, and below a splitter
// bar the preview of the chosen hit with every match marked. The same panel lives in a tab
// of the main window or fills the find window.
//
// The search itself runs on a worker thread (FindSearchJob); hits are appended as they come
// to the list's model (FindHitModel), the line under the preview tells the progress, and the
// find button stops a running search.
// Hits keep copies of what they show and a guarded reference to an open document, never a
// pointer to a tab.
#include "find/findhitmodel.h"
#include "find/findhost.h"
#include "find/findmatch.h"
#include "find/findsearch.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class QTreeView;

namespace pinloft {

class ContainerFindF : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDesignedWidth = 402;
    static constexpr int kDesignedHeight = 260;

    explicit ContainerFindF(FindHost &host, QWidget *parent = nullptr);
    ~ContainerFindF() override;

    // Controls.
    QLabel *Label1() const { return m_label1; }
    QLabel *Label2() const { return m_label2; }
    QLineEdit *TextField1() const { return m_textField1; }
    QComboBox *PopupMenu1() const { return m_popupMenu1; }
    QPushButton *PushButton1() const { return m_pushButton1; }
    QPushButton *PushButton2() const { return m_pushButton2; }
    QTreeView *Listbox1() const { return m_listbox1; }
    QTextEdit *TextArea1() const { return m_textArea1; }
    QWidget *Canvas1() const { return m_canvas1; }

    // Search (run on the worker thread; DoFind returns at once).
    void DoFind();
    bool searching() const;
    void cancelSearch();
    // The rows of the hit list.
    const QList<FindHit> &hits() const { return m_hitModel->hits(); }
    qint64 pMode() const { return m_mode; }
    qint64 pCnt() const { return m_hitModel->hits().size(); }
    QStringList pFindTxtAry() const { return m_words; }

    // Preview.
    void ShowSelText();
    void SetPseudoHighlight(const QString &text);
    void ShowNextText();
    bool pFindNext() const { return m_findNext; }
    qint64 pFindPos() const { return m_findPos; }

    // The hit list's mouse, and opening a hit.
    bool Listbox1_CellClick();
    void Timer1_Action();
    void Listbox1_DoubleClick();
    void Listbox1_Change();
    void LaunchDoc();

    // The splitter.
    qint64 pSepY() const { return m_sepY; }
    void MoveSepLine(qint64 y);

Q_SIGNALS:
    // A search ended (also when cancelled); the hits are in the list.
    void searchFinished(const pinloft::FindSummary &summary);
    // pFindNext changed: the Find Next menu item follows it.
    void findNextChanged(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Lock {
        QWidget *control;
        bool left, top, right, bottom;
    };
    void CreateControls();
    void InitApp();
    bool SetPopUp();
    void applyLocks(QSize from, QSize to);
    void Event_Resized();
    void fitColumns();
    void TextField1_TextChange();
    void PushButton1_Action();

    void searchStarted();
    void appendHits(const QList<FindHit> &hits);
    void showProgress(qint64 done, qint64 total);
    void finishSearch(const FindSummary &summary);

    qint64 selectedRow() const;
    std::optional<QString> hitText(const FindHit &hit) const;
    void showGone(const QString &explanation);
    void setFindNext(bool on);
    void selectInPreview(const SearchSel &match);

    FindHost &m_host;

    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLineEdit *m_textField1 = nullptr;
    QComboBox *m_popupMenu1 = nullptr;
    QPushButton *m_pushButton1 = nullptr;
    QPushButton *m_pushButton2 = nullptr;
    QTreeView *m_listbox1 = nullptr;
    FindHitModel *m_hitModel = nullptr;
    QTextEdit *m_textArea1 = nullptr;
    QWidget *m_canvas1 = nullptr;
    QTimer *m_timer1 = nullptr;
    QLabel *m_progress = nullptr;
    std::vector<Lock> m_locks;
    QSize m_laidOut{kDesignedWidth, kDesignedHeight};

    FindSearchJob *m_job = nullptr;
    QStringList m_words;
    qint64 m_mode = FindScopeFolder;
    QList<QPointer<QObject>> m_openPanes; // by FindHit::openDocument
    bool m_ebl = false;
    qint64 m_findPos = 0;
    SearchSel m_findInitial;
    bool m_findNext = false;
    qint64 m_listClick = 0;
    qint64 m_listIndexB = -1;

    qint64 m_sepY = 146;
    qint64 m_sepH = 8;
    qint64 m_sepYLimU = 120;
    qint64 m_sepYLimL = 100;
    bool m_sepFlg = false;
    bool m_sepMflg = false;
    qint64 m_sepDy = 0;
    qint64 m_sepYtmp = 0;
    bool m_sepDragged = false;
};

} // namespace pinloft
