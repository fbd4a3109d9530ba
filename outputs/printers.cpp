/*
 * Hands out two printers, made on first request and owned here, so callers must not delete them.
 */
#include "outputs/printers.h"

#include <QCoreApplication>
#include <QPrinter>

namespace {

QPrinter *paper = nullptr;
QPrinter *pdf = nullptr;
bool registered = false;

// Deleted with the application object, before the platform goes.
void delete_printers()
{
    delete paper;
    paper = nullptr;
    delete pdf;
    pdf = nullptr;
    // Cleared with the pointers, so that a printer made later registers the clean-up again.
    registered = false;
}

QPrinter *make_printer()
{
    if (!registered) {
        qAddPostRoutine(delete_printers);
        registered = true;
    }
    return new QPrinter(QPrinter::HighResolution);
}

}  // namespace

QPrinter *paper_printer()
{
    if (!paper)
        paper = make_printer();
    return paper;
}

QPrinter *pdf_printer()
{
    if (!pdf)
        pdf = make_printer();
    return pdf;
}
