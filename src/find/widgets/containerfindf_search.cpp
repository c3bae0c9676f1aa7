// Running a search from the panel: the words, the scope, the worker's hits and progress,
// and what the user is told at the end.
#include "find/widgets/containerfindf.h"

#include "common/cautiondlg.h"
#include "common/searchsplit.h"
#include "common/userinteraction.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace pinloft {

namespace {

// DoFind picks the scope by comparing the combo box text with these two captions, so they have to
// equal its items exactly. Any other text ends the search with kNotFound.
const QString kScopeFolder = QStringLiteral("書類フォルダ内の全書類");
const QString kScopeOpen = QStringLiteral("開いている全ての書類");
const QString kNotFound = QStringLiteral("検索文字列は、見つかりませんでした。");
constexpr qsizetype kListedFiles = 10;

// The runtime's plain message box: one OK button.
void plainMessage(QObject *parent, const QString &message, const QString &explanation)
{
    CautionBox box;
    box.parent = parent;
    box.buttons = 1;
    box.actionCaption = QStringLiteral("OK");
    box.message = message;
    box.explanation = explanation;
    // Lives to the end of the function and so spans the whole call that shows the box.
    AppMenuDisabler modal;
    gUi().caution(box);
}

} // namespace

bool ContainerFindF::searching() const
{
    return m_job->running();
}

void ContainerFindF::cancelSearch()
{
    if (searching()) {
        // The button keeps its stop caption here; finishSearch sets it back and replaces the
        // progress text below.
        m_job->cancel();
        m_progress->setText(QStringLiteral("中止しています…"));
    }
}

void ContainerFindF::PushButton1_Action()
{
    if (searching())
        cancelSearch();
    else
        DoFind();
}

void ContainerFindF::DoFind()
{
    if (searching())
        return; // one search at a time: the button stops the running one
    // m_ebl is false while the selection and the hits are emptied and true again before the first
    // check that can return, so a refused search does not leave it false. The old hits are gone
    // even when no new search starts.
    m_ebl = false;
    m_listbox1->selectionModel()->clear(); // the preview empties with the selection
    const QString scope = m_popupMenu1->currentText();
    m_hitModel->reset(scope == kScopeOpen ? FindScopeOpen : FindScopeFolder);
    m_openPanes.clear();
    m_ebl = true;
    m_findPos = 0;
    m_words = gSplitString(m_textField1->text());

    QObject *parent = window();
    if (m_words.isEmpty()) {
        gCautionDlg1(parent, QStringLiteral("検索する文字列がありません。"),
                     QStringLiteral("空白だけでは検索できません。"));
        return;
    }
    FindRequest request;
    request.words = m_words;
    if (scope == kScopeFolder) {
        m_mode = FindScopeFolder;
        request.folder = m_host.documentFolder();
        if (request.folder.isEmpty()) {
            gCautionDlg1(parent, QStringLiteral("書類フォルダが未指定なので、マルチファイル検索はできません。"), QString());
            return;
        }
    } else if (scope == kScopeOpen) {
        m_mode = FindScopeOpen;
    } else {
        gCautionDlg1(parent, kNotFound, QString());
        return;
    }
    request.mode = m_mode;
    request.threads = 0;
    // Open documents are read as they stand, in a folder search too.
    for (const FindOpenDocument &open : m_host.openDocuments()) {
        // Both lists grow together: entry i of m_openPanes is the pane of
        // request.openDocuments[i]. m_openPanes was cleared above, so no pane of an earlier search
        // shifts the indexes.
        request.openDocuments.append(open.snapshot);
        m_openPanes.append(open.pane);
    }
    // The request is moved into the job and must not be read after this line. When the job does
    // not start, the button and the progress text stay as they were.
    if (!m_job->start(std::move(request)))
        return;
    searchStarted();
}

void ContainerFindF::searchStarted()
{
    m_pushButton1->setText(QStringLiteral("中止"));
    // Enabled whatever the text field holds, so that a search can be stopped even after its words
    // were erased. finishSearch ties the button to the text again.
    m_pushButton1->setEnabled(true);
    m_progress->setText(QStringLiteral("検索中…"));
}

void ContainerFindF::appendHits(const QList<FindHit> &hits)
{
    m_hitModel->append(hits);
}

void ContainerFindF::showProgress(qint64 done, qint64 total)
{
    // A report that arrives once the job has stopped is dropped, so it cannot overwrite the
    // closing text.
    if (searching())
        m_progress->setText(QStringLiteral("検索中… %1 / %2 書類　%3 件").arg(done).arg(total).arg(pCnt()));
}

void ContainerFindF::finishSearch(const FindSummary &summary)
{
    m_pushButton1->setText(QStringLiteral("検索"));
    m_pushButton1->setEnabled(!m_textField1->text().isEmpty());
    m_progress->setText(summary.cancelled ? QStringLiteral("検索を中止しました（%1 件）。").arg(pCnt()) : QString());
    QObject *parent = window();
    // Without a folder nothing was searched, so this message replaces both the list of file types
    // and the not-found message.
    if (summary.walk == FindWalkResult::NoFolder) {
        gCautionDlg1(parent, QStringLiteral("書類フォルダが見つかりません。"), m_host.documentFolder());
    } else {
        if (!summary.unregistered.isEmpty()) {
            // One message for the whole search rather than one per file.
            QStringList names;
            // With 13 unregistered files the box lists the first ten paths and then one line
            // counting the other 3; with exactly ten there is no such line.
            for (qsizetype i = 0; i < std::min(kListedFiles, summary.unregistered.size()); ++i)
                names << QDir::toNativeSeparators(summary.unregistered[i]);
            if (summary.unregistered.size() > kListedFiles)
                names << QStringLiteral("ほか %1 件").arg(summary.unregistered.size() - kListedFiles);
            plainMessage(parent, QStringLiteral("未登録のファイルタイプです。"), names.join(u'\n'));
        }
        if (pCnt() == 0)
            gCautionDlg1(parent, kNotFound, QString());
    }
    // Sent last and on both branches, after the messages above.
    Q_EMIT searchFinished(summary);
}

} // namespace pinloft
