#pragma once
// The File menu's "ページ設定...": the page-setup sheet on the program's one page setup.
#include <QObject>

namespace pinloft {

// Shows the sheet on a copy of the saved page setup; when the user confirms it, the setup
// takes the sheet's paper, orientation and margins and is saved at quitting.
void PageSetup(QObject *parent);

} // namespace pinloft
