#pragma once
// PrefDlg: the preferences window. Six pages chosen by a toolbar, each with its own title
// and height; "保存" keeps what the pages show, "キャンセル" drops it. The window holds the
// controls' values as plain fields (prefs/prefdialogfields.h): its widgets mirror them, every
// change the user makes goes into the fields, the window's logic works on the fields and
// the widgets show the result.
#include "prefs/prefdialogfields.h"

#include <QDialog>

class QAction;
class QKeyEvent;
class QStackedWidget;
class QTabWidget;

namespace pinloft {

class ToolbarPrefDlg;

class PrefDlg : public QDialog
{
    Q_OBJECT
public:
    PrefDlg(const PrefDlgContext &context, QWidget *parent = nullptr);

    // Shows filled fields: values, rows, enabled states.
    void load(const PrefDialogFields &fields);
    const PrefDialogFields &fields() const { return m_fields; }

    void InitApp(qint64 page, bool animate);
    void MovePage(qint64 page, bool animate);
    void ResizeWindow(int width, int contentHeight, bool animate);
    void PushButtonItem(qint64 page);

    bool pReturn = false;
    QAction *pOwnerBtn = nullptr;

    // The page shown (PagePanel1's value).
    qint64 pageIndex() const;
    QStackedWidget *PagePanel1() const { return m_pages; }
    ToolbarPrefDlg *ToolbarPrefDlg1() const { return m_toolbar; }
    // A control by name, as its class; a missing control or one of another class is a
    // programming error.
    template <typename Control>
    Control *control(const QString &name) const
    {
        auto *found = findChild<Control *>(name);
        Q_ASSERT_X(found, "PrefDlg::control", qPrintable(name));
        return found;
    }
    // The content height a page gives the window: its own, or more where its controls need it.
    int pageHeight(qint64 page) const;

    // The Preferences command's modal run: fills the window, shows it on the page, and hands
    // back the fields as the user left them.
    static void run(PrefDialogFields &fields, const PrefDlgContext &context, qint64 page, QWidget *parent);

    // "保存" and "キャンセル".
    void Save_Action();
    void Cancel_Action();
    void reject() override;

protected:
    // Ctrl+Tab and Ctrl+PageDown step to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the
    // one before, as in a tab widget; a tab panel of a page that has the focus takes Ctrl+Tab
    // for its own tabs first.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ToolbarPrefDlg1_Action(QAction *item);
    // A control changed by the user: its value into the fields, its handler, then show.
    void controlChanged(const QString &name);
    void buttonClicked(const QString &name);
    void chooseFont(const QString &field);
    void connectControls();
    void display(const PrefDialogFields &fields);
    void pull();
    void focusProblem(int page, const QString &tabPanel, int tab, const QString &control);

    PrefDlgContext m_context;
    PrefDialogFields m_fields;
    ToolbarPrefDlg *m_toolbar;
    QStackedWidget *m_pages;
    int m_below = 65; // height of the separator, the buttons and the margins under a page
};

} // namespace pinloft
