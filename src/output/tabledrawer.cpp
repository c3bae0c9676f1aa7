/*
 * Registers the functions that turn a table file into a picture or HTML, with a fresh Tabulo per
 * call so readings share no state.
 */
#include "output/tablefile.h"

#include "document/export/htmlpage.h"
#include "document/page/linkresolve.h"

namespace pinloft {

void installTableFileDrawer()
{
    setTableFileDrawer([](const QString &file) { return Tabulo().OpenAsTabulo(file); });
    setTableFileHtml([](const QString &file, const TableCaution &caution) {
        Tabulo table;
        table.caution = caution;
        return table.OpenAsTabuloHTML(file);
    });
}

} // namespace pinloft
