#pragma once
// Printing through the print dialog. Every print starts from a copy of the saved page setup,
// so what the user changes in the print dialog applies to that print only; a binder prints
// as one job after one dialog.
#include "document/page/headerfooter.h"
#include "document/export/printjob.h"

#include <QObject>
#include <QPointer>
#include <QPrinter>

#include <memory>

namespace pinloft {

class Page;

// A printer holding a copy of the saved page setup.
void preparePrinter(QPrinter &printer);

// The board's "FilePrint": the document (as it is when the command starts) with the header
// and footer its settings ask for, after the print dialog; nothing when it is cancelled. A
// failed print is reported.
void PrintFileNS(const Page &page, QObject *parent);

// A binder's print: one print dialog, then one job with a page for each document.
class BinderPrint
{
public:
    explicit BinderPrint(QObject *parent);
    ~BinderPrint();

    // The print dialog; false when the user cancelled (nothing is printed then).
    bool begin();
    // The document, open in a tab, as it is in memory. The header choice is not used: the
    // texts come ready-made.
    void PrintFileFromBinderNS(const Page &page, qint64 headerChoice, const HeaderFooterTexts &texts);
    // A document that is not open: loaded from pIdxPath with its links refreshed, then printed;
    // false when it did not load (nothing printed for it).
    bool InitAppBinderPrintNS(Page &page, qint64 headerChoice, const HeaderFooterTexts &texts);
    // Ends the job, reporting a failed one; false then.
    bool finish();

private:
    QPointer<QObject> m_parent;
    QPrinter m_printer;
    std::unique_ptr<PrintJob> m_job;
    bool m_failed = false;
};

} // namespace pinloft
