/*
 * Lets a folder with one of the request's bundle extensions be chosen as if it were a file, in
 * Qt's own dialog. The accept button, Return in a list, a double-click and a name holding quotes
 * are each tested with isBundle and end in choosePath, which stores m_chosen and closes the
 * dialog. Input that none of these take goes on to QFileDialog, and chosenPath returns m_chosen or
 * else Qt's selection. The free functions pick the starting folder, keep the last one used for the
 * whole process and turn typed text into a path.
 */
#include "common/widgets/bundlefiledialog.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace pinloft {

namespace {

QString &lastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString dialogStartFolder(const QString &requested, const QString &lastUsed)
{
    // A folder that is empty, gone or really a file is passed over, so a stale path falls through
    // to the next candidate and at last to the home folder.
    for (const QString &folder : {requested, lastUsed})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

QString lastDialogFolder()
{
    return lastFolder();
}

// An empty path, as chosenPath returns after a cancel, leaves the remembered folder alone. For
// /a/b/doc.txt the folder kept is /a/b; for a chosen folder /a/b it is the parent, /a.
void rememberDialogFolder(const QString &chosenPath)
{
    if (!chosenPath.isEmpty())
        lastFolder() = QFileInfo(chosenPath).absolutePath();
}

QString typedFilePath(const QString &folder, const QString &text, const QString &defaultSuffix)
{
    QString name = text;
    // An entry really named ~ in the shown folder wins over the home folder. Otherwise ~/x becomes
    // the home path plus /x, as mid(1) keeps the slash.
    if (!QFileInfo::exists(QDir(folder).filePath(text))) {
        if (name == u"~")
            name = QDir::homePath();
        else if (name.startsWith(QStringLiteral("~/")))
            name = QDir::homePath() + name.mid(1);
    }
    QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    const QFileInfo info(path);
    // With the suffix txt, report in /docs becomes /docs/report.txt, while report.old and an
    // existing folder named report stay as they are.
    if (!defaultSuffix.isEmpty() && !info.isDir() && !info.fileName().contains(u'.'))
        path += u'.' + defaultSuffix;
    return path;
}

BundleFileDialog::BundleFileDialog(QWidget *parent, const FileRequest &request)
    : QFileDialog(parent, request.title.section(u'\n', 0, 0), dialogStartFolder(request.initialFolder, lastDialogFolder())),
      m_request(request)
{
    // The platform's own dialogs report no folder entered, so bundles could not be chosen.
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    switch (request.mode) {
    case FileRequest::Mode::OpenFolder:
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        break;
    case FileRequest::Mode::SaveFile:
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        if (!request.bundleExtensions.isEmpty())
            setDefaultSuffix(request.bundleExtensions.first());
        else if (!request.defaultSuffix.isEmpty())
            setDefaultSuffix(request.defaultSuffix);
        selectFile(request.suggestedName);
        break;
    case FileRequest::Mode::OpenFile:
        setFileMode(QFileDialog::ExistingFile);
        break;
    }
    if (!request.nameFilters.isEmpty())
        setNameFilters(request.nameFilters);
    if (request.title.contains(u'\n'))
        showMessage(request.title);
    // A double-click opens a folder in the dialog: for a bundle that is choosing it.
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString &folder) {
        // Once a path is chosen the signal is ignored, so choosePath cannot run, and ask about
        // replacing, a second time.
        if (m_chosen.isEmpty() && isBundle(folder))
            choosePath(folder);
    });
    // Return in the list goes to the view, which would open the folder.
    for (QAbstractItemView *view : findChildren<QAbstractItemView *>())
        if (view->objectName() == u"listView" || view->objectName() == u"treeView")
            view->installEventFilter(this);
}

void BundleFileDialog::showMessage(const QString &text)
{
    // Qt's dialog is one grid: its rows move down by one for the message on top.
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    struct Placed {
        QLayoutItem *item;
        int row, column, rows, columns;
    };
    QList<Placed> placed;
    // The position has to be read before takeAt, which removes the item from the grid. Index 0 is
    // the next item each time, since the list shrinks. All items leave before the first returns,
    // so no moved row is met twice.
    while (grid->count() > 0) {
        Placed p{nullptr, 0, 0, 0, 0};
        grid->getItemPosition(0, &p.row, &p.column, &p.rows, &p.columns);
        p.item = grid->takeAt(0);
        placed.append(p);
    }
    for (const Placed &p : placed)
        grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("messageLabel"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label, 0, 0, 1, grid->columnCount());
}

QString BundleFileDialog::chosenPath() const
{
    if (result() != QDialog::Accepted)
        return {};
    if (!m_chosen.isEmpty())
        return m_chosen;
    const QStringList chosen = selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

bool BundleFileDialog::isBundle(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    // suffix() is the part after the last dot, so extensions are compared without a dot, and case
    // does not matter: Set.PKG matches pkg. With no extensions in the request, nothing is a
    // bundle.
    for (const QString &extension : m_request.bundleExtensions)
        if (info.suffix().compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Declining to replace returns with m_chosen still empty and the dialog open. On success done is
// called directly, because accept would lead the path back through the folder handling.
void BundleFileDialog::choosePath(const QString &path)
{
    const QFileInfo info(path);
    if (acceptMode() == QFileDialog::AcceptSave && info.exists()) {
        // Qt's own question for a file that exists, in Qt's own words.
        const QString question =
            QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
        if (QMessageBox::warning(this, windowTitle(), question.arg(info.fileName()), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    m_chosen = info.absoluteFilePath();
    done(QDialog::Accepted);
}

void BundleFileDialog::acceptLiteral(const QString &text)
{
    const QString path = typedFilePath(directory().absolutePath(), text, defaultSuffix());
    const QFileInfo info(path);
    // The order matters: a bundle is also a folder, so it must be tested before the branch that
    // merely moves the dialog into a folder. AnyFile takes a name that does not exist yet; with
    // ExistingFile such a name gets the warning and the dialog stays open.
    if (isBundle(path) || (fileMode() == QFileDialog::Directory && info.isDir())) {
        choosePath(path);
    } else if (info.isDir()) {
        setDirectory(path);
    } else if (fileMode() == QFileDialog::AnyFile) {
        choosePath(path);
    } else if (info.exists() && fileMode() == QFileDialog::ExistingFile) {
        choosePath(path);
    } else {
        // Qt's own words for a name that names nothing to open.
        const QString missing = QCoreApplication::translate(
            "QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.");
        QMessageBox::warning(this, windowTitle(), missing.arg(info.fileName()));
    }
}

void BundleFileDialog::accept()
{
    // Qt splits a name holding a double quote at the quotes ("a" "b" means two files) and
    // then writes under one part of it, in the folder shown instead of the one typed.
    if (const auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name && name->text().contains(u'"')) {
        acceptLiteral(name->text());
        return;
    }
    // The selection or the typed name; Qt would open a folder here instead of choosing it.
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && isBundle(files.first())) {
        choosePath(files.first());
        return;
    }
    QFileDialog::accept();
}

bool BundleFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *view = qobject_cast<QAbstractItemView *>(watched);
        // Enter on the number pad carries KeypadModifier, so that one is allowed; Return with
        // Shift or another modifier stays with the view. An ordinary folder outside folder mode
        // also falls through to the view.
        if (view && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & ~Qt::KeypadModifier) && view->currentIndex().isValid()) {
            const QString path = view->currentIndex().data(QFileSystemModel::FilePathRole).toString();
            if (isBundle(path)) {
                choosePath(path);
                return true;
            }
            if (fileMode() == QFileDialog::Directory && QFileInfo(path).isDir()) {
                accept();
                return true;
            }
        }
    }
    return QFileDialog::eventFilter(watched, event);
}

} // namespace pinloft
