/*
 * Builds the main window's tool bar from a table of buttons plus a search field, and lets the user
 * choose which of them show. The constructor makes the actions once and files them by identifier;
 * m_shown holds the identifiers on show, in order, and rebuild turns that list into the bar's
 * contents. Changes go through setShownItems, which filters the list before rebuilding, and
 * customize then stores the result in the settings. Icons come later than the actions: giveIcons
 * has to run before the first paint, and a timer covers whatever is left.
 */
#include "app/widgets/maintoolbar.h"

#include "app/commandrouting.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace pinloft {

namespace {

// The identifiers themselves are stored under this key, so renaming one makes setShownItems drop
// it from arrangements already saved.
const QString kToolbarKey = QStringLiteral("MySampleToolbar/items");
const QString kSpace = QStringLiteral("NSToolbarSpaceItem");
const QString kFlexibleSpace = QStringLiteral("NSToolbarFlexibleSpaceItem");
const QString kSearchId = QStringLiteral("My Search Toolbar Item");

struct ButtonRow {
    const char *identifier;
    const char *label;
    const char *tip;
    QStyle::StandardPixmap icon;
    qint64 tag;
};

// allowedItems and defaultItems pick rows by index, so a row inserted or moved here changes what
// they return.
const ButtonRow kRows[] = {
    {"My New Board Toolbar Item", "新規", "新規に書類を作成します", QStyle::SP_FileIcon, TagNew},
    {"My Open Toolbar Item", "開く", "書類を開きます", QStyle::SP_DialogOpenButton, TagOpen},
    {"My Open Binder Toolbar Item", "バインダを開く", "バインダを開きます", QStyle::SP_DirOpenIcon, TagOpenBinder},
    {"My Save Toolbar Item", "保存", "書類を保存します", QStyle::SP_DialogSaveButton, TagSave},
    {"My SaveAs Toolbar Item", "別名で保存", "別名で書類を保存します", QStyle::SP_DriveFDIcon, TagSaveAs},
    {"My Print Toolbar Item", "プリント", "書類を印刷します", QStyle::SP_ComputerIcon, TagPrint},
    {"My Find File Toolbar Item", "ファイル検索", "ファイル内を検索します", QStyle::SP_FileDialogContentsView, TagFindFile},
    {"My Pref Toolbar Item", "環境設定", "環境設定を行います", QStyle::SP_FileDialogDetailedView, TagPref},
};

} // namespace

MainToolbar::MainToolbar(QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("MySampleToolbar"));
    setWindowTitle(QStringLiteral("ツールバー"));
    setAccessibleName(QStringLiteral("ツールバー"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ButtonRow &row : kRows) {
        auto *a = new QAction(QString::fromUtf8(row.label), this);
        // Just the enum value is kept for now; giveIcon asks the style for the picture later.
        m_icons.insert(a, row.icon);
        a->setObjectName(QString::fromLatin1(row.identifier));
        a->setToolTip(QString::fromUtf8(row.tip));
        a->setData(row.tag);
        const qint64 tag = row.tag;
        connect(a, &QAction::triggered, this, [this, tag] { Q_EMIT tagClicked(tag); });
        m_buttons.insert(row.tag, a);
        m_items.insert(a->objectName(), a);
    }
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("SearchField"));
    m_search->setFixedWidth(150);
    m_search->setPlaceholderText(QStringLiteral("書類内検索"));
    // The placeholder goes once text is typed: screen readers keep the name.
    m_search->setAccessibleName(QStringLiteral("書類内検索"));
    m_search->setToolTip(QStringLiteral("表示中の書類内を検索します"));
    // The search field does not take the focus by itself: a click puts it there.
    m_search->setFocusPolicy(Qt::ClickFocus);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { Q_EMIT searchEntered(m_search->text()); });
    auto *searchAction = new QWidgetAction(this);
    searchAction->setObjectName(kSearchId);
    searchAction->setDefaultWidget(m_search);
    searchAction->setText(QStringLiteral("書類内検索"));
    searchAction->setData(qint64(TagSearchOverflow));
    m_searchAction = searchAction;
    m_items.insert(kSearchId, searchAction);

    // A missing value and a stored empty list look alike here: both give the default items.
    const QStringList saved = QSettings().value(kToolbarKey).toStringList();
    setShownItems(saved.isEmpty() ? defaultItems() : saved);
    // The first icon reads the icon theme, which takes longer than building the whole window:
    // the window is shown first and calls giveIcons before its first paint; the buttons not
    // shown get theirs once the event loop runs.
    QTimer::singleShot(0, this, [this] {
        // Does nothing if the window has already called it.
        giveIcons();
        for (QAction *a : std::as_const(m_buttons))
            giveIcon(a);
        // Shown only over a typed word, so not needed for the first paint; its icon alone
        // reads the whole icon theme.
        m_search->setClearButtonEnabled(true);
        // Screen readers name the field's buttons by their actions' text.
        if (auto *clear = m_search->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
            clear->setText(QStringLiteral("消去"));
    });
}

void MainToolbar::giveIcons()
{
    // A second run would add another leading icon to the search field.
    if (m_iconsGiven)
        return;
    // From here on rebuild gives icons to the buttons it adds.
    m_iconsGiven = true;
    // The list also holds the spaces and the search item; giveIcon passes over them, as they have
    // no entry in m_icons.
    for (QAction *a : actions())
        giveIcon(a);
    m_search->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition)
        ->setText(QStringLiteral("書類内検索"));
}

// May be called repeatedly for the same button: one that already has an icon keeps it, so the
// style is not asked again.
void MainToolbar::giveIcon(QAction *button)
{
    const auto icon = m_icons.constFind(button);
    if (icon != m_icons.cend() && button->icon().isNull())
        button->setIcon(style()->standardIcon(*icon));
}

// The order counts: customize lists its check boxes in it and inserts newly ticked items in it.
QStringList MainToolbar::allowedItems()
{
    return {QString::fromLatin1(kRows[0].identifier), QString::fromLatin1(kRows[1].identifier),
            QString::fromLatin1(kRows[3].identifier), kSearchId,
            QString::fromLatin1(kRows[2].identifier), QString::fromLatin1(kRows[4].identifier),
            QString::fromLatin1(kRows[5].identifier), QString::fromLatin1(kRows[6].identifier),
            QString::fromLatin1(kRows[7].identifier), kSpace, kFlexibleSpace};
}

// The flexible space takes up the spare width and so pushes the search field to the far end.
QStringList MainToolbar::defaultItems()
{
    return {QString::fromLatin1(kRows[0].identifier), kSpace, QString::fromLatin1(kRows[1].identifier), kSpace,
            QString::fromLatin1(kRows[3].identifier), kFlexibleSpace, kSearchId};
}

// Unknown identifiers and repeated items are dropped, while spaces may repeat: new, space, new,
// space becomes new, space, space. The list is cleared before the argument is read, so m_shown
// itself must not be passed in.
void MainToolbar::setShownItems(const QStringList &identifiers)
{
    m_shown.clear();
    const QStringList allowed = allowedItems();
    for (const QString &id : identifiers)
        if (allowed.contains(id) && (id == kSpace || id == kFlexibleSpace || !m_shown.contains(id)))
            m_shown << id;
    rebuild();
}

void MainToolbar::rebuild()
{
    // Detach every item first: the actions keep their state while they are not shown.
    const QList<QAction *> items = m_items.values();
    // actions() returns a copy, so removing from the bar inside the loop does not disturb it.
    // Items found in m_items are reused below and must not be deleted.
    for (QAction *a : actions()) {
        removeAction(a);
        if (!items.contains(a))
            a->deleteLater();  // a space, with its widget
    }
    for (const QString &id : m_shown) {
        // A space gets a fresh widget and action per occurrence, since one action can stand in a
        // bar just once.
        if (id == kSpace) {
            auto *gap = new QWidget(this);
            gap->setFixedWidth(16);
            addWidget(gap);
        } else if (id == kFlexibleSpace) {
            auto *gap = new QWidget(this);
            gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            addWidget(gap);
        } else if (QAction *a = m_items.value(id)) {
            // Needed for a button first shown after giveIcons ran but before the timer reached the
            // rest.
            if (m_iconsGiven)
                giveIcon(a);
            addAction(a);
        }
    }
}

void MainToolbar::saveArrangement() const
{
    QSettings().setValue(kToolbarKey, m_shown);
}

// Runs a modal dialog of check boxes; nothing on the bar changes until it is accepted, and closing
// it otherwise leaves the arrangement as it was.
void MainToolbar::customize()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("ツールバーをカスタマイズ"));
    auto *layout = new QVBoxLayout(&dialog);
    QList<QPair<QString, QCheckBox *>> boxes;
    for (const QString &id : allowedItems()) {
        if (id == kSpace || id == kFlexibleSpace)
            continue;
        QAction *a = m_items.value(id);
        auto *box = new QCheckBox(a->text(), &dialog);
        box->setChecked(m_shown.contains(id));
        layout->addWidget(box);
        boxes << qMakePair(id, box);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::RestoreDefaults, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    // Capturing the local boxes by reference works because exec() keeps this function running
    // while the button can be clicked. The defaults are merely ticked here, not applied.
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, &dialog, [&] {
        const QStringList defaults = defaultItems();
        for (auto &b : boxes)
            b.second->setChecked(defaults.contains(b.first));
    });
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Keep the order and the spaces of the present arrangement; new items go before the
    // flexible space, removed ones leave.
    QStringList shown;
    for (const QString &id : m_shown) {
        const auto it = std::find_if(boxes.begin(), boxes.end(), [&](const auto &b) { return b.first == id; });
        // An identifier without a box is a space and stays.
        if (it == boxes.end() || it->second->isChecked())
            shown << id;
    }
    // indexOf gives -1 without a flexible space; new items then go to the end.
    int insertAt = shown.indexOf(kFlexibleSpace);
    if (insertAt < 0)
        insertAt = shown.size();
    // With the default arrangement the flexible space is at index 5: a newly ticked print button
    // goes in at 5, and the next new item at 6, behind it.
    for (auto &b : boxes)
        if (b.second->isChecked() && !shown.contains(b.first))
            shown.insert(insertAt++, b.first);
    setShownItems(shown);
    saveArrangement();
}

} // namespace pinloft
