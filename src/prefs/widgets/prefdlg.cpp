/*
 * Runs the preferences as a modal dialog with a toolbar above a stack of pages and one
 * PrefDialogFields value behind the controls. run() constructs the window, loads the fields, opens
 * a page with InitApp() and copies the fields back once exec() returns. In between, each reported
 * change makes the same round: pull() reads the widgets into m_fields, a handler picked by control
 * name may alter them, PrefDlgEnabling() follows, and display() writes the result back. The
 * constructor builds the pages before connectControls() searches them, and InitApp() has to come
 * later because it adds the owner page's button.
 */
#include "prefs/widgets/prefdlg.h"

#include "common/bundleimages.h"
#include "common/userinteraction.h"
#include "common/widgets/clrcanvas.h"
#include "document/widgets/fontpanelsheet.h"
#include "common/widgets/popupcolorchip.h"
#include "common/widgets/toolbarprefdlg.h"
#include "prefs/prefenabling.h"
#include "prefs/prefgeneral.h"
#include "prefs/prefpages.h"
#include "prefs/prefresets.h"
#include "prefs/prefvaluecheck.h"
#include "prefs/widgets/prefcontrols.h"
#include "prefs/widgets/prefmirror.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pinloft {

namespace {

QIcon bundleIcon(const char *name)
{
    return QIcon(QPixmap::fromImage(gBundleImage(QLatin1String(name))));
}

// Pages other than the one shown take no room, so the window can shrink to a small page.
void showOnly(QStackedWidget *pages, int page)
{
    for (int i = 0; i < pages->count(); ++i)
        pages->widget(i)->setSizePolicy(i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                        i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    pages->setCurrentIndex(page);
}

} // namespace

PrefDlg::PrefDlg(const PrefDlgContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_fields(PrefDialogFields::initial()),
      m_toolbar(new ToolbarPrefDlg(this)), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("PrefDlg"));
    setWindowTitle(kPrefMadeTitle);
    // Movable and modal, without close, minimise or zoom buttons: "保存" and "キャンセル" end it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    m_pages->setObjectName(QStringLiteral("PagePanel1"));
    // The order of these calls fixes the page numbers. pageHeight() and MovePage() use one number
    // both for this stack and for prefPages(), so the two must be kept in the same order.
    m_pages->addWidget(buildGeneralPage(m_pages));
    m_pages->addWidget(buildWindowPage(m_pages));
    m_pages->addWidget(buildDocumentPage(m_pages));
    m_pages->addWidget(buildBinderPage(m_pages));
    m_pages->addWidget(buildOtherPage(m_pages));
    m_pages->addWidget(buildOwnerPage(m_pages));

    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Separator1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto *cancel = prefui::button(this, "Cancel", QStringLiteral("キャンセル"));
    auto *save = prefui::button(this, "Save", QStringLiteral("保存"));
    save->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 14);
    content->setSpacing(8);
    content->addWidget(m_pages, 1);
    content->addWidget(separator);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 26, 0);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    content->addLayout(buttons);
    layout->addLayout(content, 1);
    // What lies under a page: the separator, the button row, the two gaps around the separator and
    // the bottom margin. With hints of 4 and 24 this is 4 + 24 + 2 * 8 + 14 = 58.
    m_below = separator->sizeHint().height() + save->sizeHint().height() + 2 * content->spacing()
              + content->contentsMargins().bottom();
    showOnly(m_pages, 0);
    setFixedSize(kPrefWindowWidth, m_toolbar->sizeHint().height() + kPrefMadeHeight);

    connect(m_toolbar, &ToolbarPrefDlg::Action, this, &PrefDlg::ToolbarPrefDlg1_Action);
    connect(save, &QPushButton::clicked, this, &PrefDlg::Save_Action);
    connect(cancel, &QPushButton::clicked, this, &PrefDlg::Cancel_Action);
    // Comes last because the search finds just the controls that exist by now; one created later
    // would stay unconnected.
    connectControls();
}

// Uses clicked, activated and textEdited because Qt does not emit them for setChecked,
// setCurrentIndex or setText. Values written into those widgets by display() therefore don't start
// another round. The lambdas capture the name by value, as the local string is gone when the
// signal arrives.
void PrefDlg::connectControls()
{
    for (QAbstractButton *button : m_pages->findChildren<QAbstractButton *>()) {
        const QString name = button->objectName();
        if (name.isEmpty())
            continue;
        // Check boxes and radio buttons hold a value and go to controlChanged(); plain push
        // buttons start an action and go to buttonClicked().
        if (button->isCheckable())
            connect(button, &QAbstractButton::clicked, this, [this, name] { controlChanged(name); });
        else
            connect(button, &QAbstractButton::clicked, this, [this, name] { buttonClicked(name); });
    }
    for (QComboBox *popup : m_pages->findChildren<QComboBox *>()) {
        const QString name = popup->objectName();
        // Colour chips turn up among the combo boxes, so they are sorted out first and heard
        // through their own Change signal.
        if (auto *chips = qobject_cast<PopupColorChip *>(popup))
            connect(chips, &PopupColorChip::Change, this, [this, name] { controlChanged(name); });
        else if (!name.isEmpty())
            connect(popup, &QComboBox::activated, this, [this, name] { controlChanged(name); });
    }
    for (QLineEdit *field : m_pages->findChildren<QLineEdit *>()) {
        const QString name = field->objectName();
        if (!name.isEmpty())
            connect(field, &QLineEdit::textEdited, this, [this, name] { controlChanged(name); });
    }
    for (ClrCanvas *swatch : m_pages->findChildren<ClrCanvas *>()) {
        const QString name = swatch->objectName();
        connect(swatch, &ClrCanvas::Change, this, [this, name] { controlChanged(name); });
    }
}

// PrefDlgEnabling() runs before the display, so the widgets show the states that belong to the new
// values.
void PrefDlg::load(const PrefDialogFields &fields)
{
    m_fields = fields;
    PrefDlgEnabling(m_fields);
    display(m_fields);
}

void PrefDlg::display(const PrefDialogFields &fields)
{
    showPrefFields(m_pages, fields);
}

void PrefDlg::pull()
{
    pullPrefFields(m_pages, m_fields);
}

void PrefDlg::controlChanged(const QString &name)
{
    // Reads the whole page stack, not just the control that changed, so the handler below already
    // sees the new choice in the fields.
    pull();
    if (name == u"PopupMenu1")
        PopupMenu1_Change(m_fields);
    PrefDlgEnabling(m_fields);
    display(m_fields);
}

void PrefDlg::buttonClicked(const QString &name)
{
    // Typed values must be in the fields before an action runs, because display() at the end
    // writes the fields over the widgets.
    pull();
    if (name == u"SetFolder")
        SetFolder_Action(m_fields, this);
    else if (name == u"SetFolderClr")
        SetFolderClr_Action(m_fields);
    else if (name == u"SetBoard")
        SetBoard_Action(m_fields, m_context, this);
    else if (name == u"SetBoardClr")
        SetBoardClr_Action(m_fields);
    else if (name == u"BevelButton1")
        chooseFont(QStringLiteral("TextField1"));
    else if (name == u"BevelButton2")
        chooseFont(QStringLiteral("TextField2"));
    else
        PushResetButton(m_fields, name, m_context.firstStart);
    PrefDlgEnabling(m_fields);
    display(m_fields);
}

// Changes the field value only; buttonClicked() shows it afterwards.
void PrefDlg::chooseFont(const QString &field)
{
    // A sheet of its own each time: a sheet lists its fonts once.
    FontPanelSheet sheet(this);
    sheet.InitApp(textOf(m_fields, field));
    {
        // The inner braces end this object's life as soon as the sheet closes, before its result
        // is used.
        AppMenuDisabler modal;
        sheet.exec();
    }
    // Unless the sheet reports a choice, the field keeps its old font name.
    if (sheet.pReturn)
        m_fields.texts[field] = sheet.pRetNameL;
}

// Gives the larger of the page's listed height and what its controls need. With m_below at 58 the
// floor of 65 counts, so a page whose minimum is 300 needs 365: a listed height of 340 becomes
// 365, while 400 stays 400.
int PrefDlg::pageHeight(qint64 page) const
{
    if (!isPrefPage(page))
        return kPrefMadeHeight;
    const int needed = m_pages->widget(int(page))->minimumSizeHint().height() + qMax(m_below, 65);
    return qMax(prefPages()[size_t(page)].height, needed);
}

qint64 PrefDlg::pageIndex() const
{
    return m_pages->currentIndex();
}

// Call it once per window, since each call creates and inserts another owner button. That button
// must exist before PushButtonItem(), which would otherwise have nothing to press for the owner
// page.
void PrefDlg::InitApp(qint64 page, bool animate)
{
    if (m_context.largeIcons) {
        QAction *items[] = {m_toolbar->ToolItem1, m_toolbar->ToolItem2, m_toolbar->ToolItem3, m_toolbar->ToolItem4,
                            m_toolbar->ToolItem5};
        for (int i = 0; i < 5; ++i)
            items[i]->setIcon(bundleIcon(prefPages()[size_t(i)].largeIcon));
    }
    const PrefPage &owner = prefPages()[prefpage::Owner];
    pOwnerBtn = new QAction(bundleIcon(m_context.largeIcons ? owner.largeIcon : owner.icon), owner.caption, this);
    pOwnerBtn->setObjectName(QLatin1String(owner.button));
    pOwnerBtn->setCheckable(true);
    // After the leading space and the five buttons: before the closing space.
    m_toolbar->insertItem(6, pOwnerBtn);
    PushButtonItem(page);
    MovePage(page, animate);
}

// Marks the button only; the page itself changes through MovePage(), so callers that switch pages
// from code call both. pOwnerBtn is null until InitApp() has run, hence the pointer test.
void PrefDlg::PushButtonItem(qint64 page)
{
    QAction *buttons[] = {m_toolbar->ToolItem1, m_toolbar->ToolItem2, m_toolbar->ToolItem3,
                          m_toolbar->ToolItem4, m_toolbar->ToolItem5, pOwnerBtn};
    if (isPrefPage(page) && buttons[page])
        buttons[page]->setChecked(true);
}

void PrefDlg::MovePage(qint64 page, bool animate)
{
    if (!isPrefPage(page))
        return;
    setWindowTitle(prefPages()[size_t(page)].title);
    // Comes before the resize so that the page just left no longer adds to the stack's minimum
    // size.
    showOnly(m_pages, int(page));
    ResizeWindow(kPrefWindowWidth, pageHeight(page), animate);
}

void PrefDlg::ResizeWindow(int width, int contentHeight, bool animate)
{
    // The toolbar lies inside the window here, above the content.
    const int height = m_toolbar->sizeHint().height() + contentHeight;
    if (animate)
        DoAnime(this, width, height);
    else
        setFixedSize(width, height);
}

void PrefDlg::ToolbarPrefDlg1_Action(QAction *item)
{
    const qint64 page = GetPageNo(item->objectName());
    if (page == pageIndex()) {
        // The button of the page on show stays the pressed one.
        item->setChecked(true);
        return;
    }
    MovePage(page, true);
}

void PrefDlg::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    if (event->modifiers() & Qt::ControlModifier) {
        const bool back = event->modifiers() & Qt::ShiftModifier;
        switch (event->key()) {
        // Ctrl+Shift+Tab can arrive as Key_Tab with Shift held or as Key_Backtab, so both forms
        // lead one page back.
        case Qt::Key_Tab:
            step = back ? -1 : 1;
            break;
        case Qt::Key_Backtab:
            step = -1;
            break;
        case Qt::Key_PageDown:
            step = 1;
            break;
        case Qt::Key_PageUp:
            step = -1;
            break;
        default:
            break;
        }
    }
    if (step == 0) {
        // Other keys go to QDialog, which among other things turns Escape into reject().
        QDialog::keyPressEvent(event);
        return;
    }
    // A control of the page left would hand the focus on to whatever follows it as it hides:
    // the focus goes straight to the new page's button, from which the page is heard.
    m_toolbar->stepPage(step, m_pages->isAncestorOf(QApplication::focusWidget()));
}

// Either check can stop the save and leave the window open with the user's input in place. pReturn
// is set in the fields as well as in the window because run() hands back the fields alone.
void PrefDlg::Save_Action()
{
    pull();
    if (!ChkPaths(m_fields, this))
        return;
    if (const auto problem = CheckPrefValues(m_fields)) {
        prefMessage(this, problem->message);
        focusProblem(problem->page, problem->tabPanel, problem->tab, problem->control);
        return;
    }
    pReturn = true;
    m_fields.pReturn = true;
    m_fields.PagePanel1 = pageIndex();
    QDialog::accept();
}

// Changes made so far are already in m_fields and are not undone here; pReturn set to false is
// what tells the caller to disregard them. The base class is named in the last call because this
// class's reject() leads back here and would recurse without end.
void PrefDlg::Cancel_Action()
{
    pReturn = false;
    m_fields.pReturn = false;
    m_fields.PagePanel1 = pageIndex();
    QDialog::reject();
}

// QDialog calls this for Escape and when the window is closed, so those ways out record the same
// result as the cancel button.
void PrefDlg::reject()
{
    Cancel_Action();
}

// Page and tab are switched first, so the field is on show when it gets the focus. A panel or
// field that isn't found is passed over.
void PrefDlg::focusProblem(int page, const QString &tabPanel, int tab, const QString &control)
{
    if (page != pageIndex()) {
        PushButtonItem(page);
        MovePage(page, true);
    }
    if (auto *tabs = m_pages->findChild<QTabWidget *>(tabPanel))
        tabs->setCurrentIndex(tab);
    if (auto *field = m_pages->findChild<QLineEdit *>(control)) {
        field->setFocus();
        field->selectAll();
    }
}

void PrefDlg::run(PrefDialogFields &fields, const PrefDlgContext &context, qint64 page, QWidget *parent)
{
    PrefDlg dialog(context, parent);
    dialog.load(fields);
    // Opens without animation because the window isn't on screen yet: it gets its page and final
    // size before exec() shows it.
    dialog.InitApp(page, false);
    dialog.exec();
    // Copied back after a cancel too, so the caller has to look at pReturn in the fields.
    fields = dialog.fields();
}

} // namespace pinloft
