#pragma once
// The poppler tools as independent readers of the PDF files the program
// writes: pdfinfo's page size and count, and pdftoppm's gray render of a
// page.

#include <QImage>
#include <QString>

// Whether pdfinfo and pdftoppm can be run.
bool poppler_installed();

// pdfinfo's "Page size:" line (for example "595.276 x 841.89 pts (A4)"),
// with the "Pages:" count; empty when pdfinfo refuses the file.
struct pdf_info {
    QString page_size;
    int pages = 0;
    bool read = false;
};
pdf_info read_pdf_info(const QString &path);

// The first page rendered in gray at the resolution (dots per inch); a null
// image when pdftoppm fails.
QImage render_pdf_page(const QString &path, int dpi);

// Pixels darker than the threshold in the rectangle.
int dark_pixels(const QImage &gray, const QRect &area, int threshold = 128);
