#pragma once
// Qt's own file dialog, made to treat a document bundle or clip-set package (a folder with
// one of the request's bundle extensions) as one file: selecting it and pressing the accept
// button, pressing Return on it, typing its name and double-clicking it all choose it. In a
// folder chooser Return chooses the selected folder, as the accept button does. A title of
// several lines (what is to be chosen and why) stands above the files as well, since a title
// bar may not show at all; the window's title is its first line.
#include "common/userinteraction.h"

#include <QFileDialog>

namespace pinloft {

class BundleFileDialog : public QFileDialog
{
public:
    BundleFileDialog(QWidget *parent, const FileRequest &request);

    // The chosen path after the dialog was accepted; empty when cancelled.
    QString chosenPath() const;

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isBundle(const QString &path) const;
    // A text above the folder and the files, such as what is to be chosen and why.
    void showMessage(const QString &text);
    // Ends the dialog with the path, asking first in a save dialog whether to replace it.
    void choosePath(const QString &path);
    // Accepts the name field's text as one name, in the folder shown.
    void acceptLiteral(const QString &text);

    FileRequest m_request;
    QString m_chosen;
};

// The path that a name typed into the dialog names, taken as one name: relative to the folder
// shown, "~" for the home folder as Qt reads it, and the default suffix added to a name
// without a dot.
QString typedFilePath(const QString &folder, const QString &text, const QString &defaultSuffix);

// The folder a dialog opens in: the requested one, else the last folder used in a dialog, else
// the user's home folder (never the process's working folder, which the user did not choose).
QString dialogStartFolder(const QString &requested, const QString &lastUsed = {});
// The folder of the last path chosen in a file dialog of this run; empty before the first.
QString lastDialogFolder();
void rememberDialogFolder(const QString &chosenPath);

} // namespace pinloft
