#include "outputs/note_print.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <climits>
#include <memory>

namespace {

// One page: the band of the document's height of a page at its index,
// clipped, with its number below at the right.
void print_page(int index, QPainter &painter, const QTextDocument &document, const QRectF &body,
                const QPointF &number_at)
{
    painter.save();
    painter.translate(body.left(), body.top() - (index - 1) * body.height());
    const QRectF view(0, (index - 1) * body.height(), body.width(), body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    painter.setClipRect(view);
    context.clip = view;
    // Black text on white paper, whatever the palette's text colour.
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    if (!number_at.isNull()) {
        painter.setClipping(false);
        painter.setFont(QFont(document.defaultFont()));
        const QString number = QString::number(index);
        painter.drawText(qRound(number_at.x() - painter.fontMetrics().horizontalAdvance(number)),
                         qRound(number_at.y() + view.top()), number);
    }
    painter.restore();
}

// The resolution the text document lays out at for the screen, the one its
// layout scales from for another device: 96 where the application asks for
// it, else the primary screen's logical resolution, rounded.
qreal screen_dpi(Qt::Orientation orientation)
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 100;
    return qRound(orientation == Qt::Horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
}

// The document's copy, a child of the document. Copying selects the whole
// document with a cursor, which lays out the document for its own view up
// to its end to know where the cursor stands, unless the document is in an
// edit block: the copy is taken in one, which changes nothing (a document
// whose changes are not recorded for undo would count itself modified
// after it, and is copied without).
QTextDocument *copy_of(const QTextDocument &document)
{
    auto *original = const_cast<QTextDocument *>(&document);
    if (!document.isUndoRedoEnabled())
        return document.clone(original);
    QTextCursor held(original);
    held.beginEditBlock();
    QTextDocument *copy = document.clone(original);
    held.endEditBlock();
    return copy;
}

}  // namespace

void print_text_document(const QTextDocument &document, QPrinter &printer)
{
    const QSizeF page = document.pageSize();
    if (page.isValid() && !page.isNull() && page.height() != INT_MAX) {
        document.print(&printer);
        return;
    }
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    if (margins.left() == 0. && margins.right() == 0. && margins.top() == 0. && margins.bottom() == 0.)
        printer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    (void)document.documentLayout();
    // The document's own resolution, from which the layout scales to the
    // printer's.
    const qreal source_dpi_x = screen_dpi(Qt::Horizontal);
    const qreal source_dpi_y = screen_dpi(Qt::Vertical);
    const qreal scale_x = qreal(printer.logicalDpiX()) / source_dpi_x;
    const qreal scale_y = qreal(printer.logicalDpiY()) / source_dpi_y;
    // A child of the document, as the text document's own copy: it asks the
    // document (and so its editor) for the resources it does not hold.
    std::unique_ptr<QTextDocument> copy(copy_of(document));
    for (QTextBlock from = document.firstBlock(), to = copy->firstBlock(); from.isValid() && to.isValid();
         from = from.next(), to = to.next()) {
        to.layout()->setFormats(from.layout()->formats());
        // The glyphs shaped for the layout are kept for the drawing, which
        // would shape every line again.
        to.layout()->setCacheEnabled(true);
    }
    // No page size, no layout: the copy is laid out only when it gets the
    // printer's.
    copy->setPageSize(QSizeF(0, 0));
    QAbstractTextDocumentLayout *layout = copy->documentLayout();
    layout->setPaintDevice(painter.device());
    // Margins of 2 cm at the document's resolution, which the layout scales.
    const int margin_x = int((2 / 2.54) * source_dpi_x);
    const int margin_y = int((2 / 2.54) * source_dpi_y);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setLeftMargin(margin_x);
    frame.setRightMargin(margin_x);
    frame.setTopMargin(margin_y);
    frame.setBottomMargin(margin_y);
    copy->rootFrame()->setFrameFormat(frame);
    const int dpi_y = painter.device()->logicalDpiY();
    const QRectF body(0, 0, printer.width(), printer.height());
    const QPointF number_at(body.width() - margin_x * scale_x,
                            body.height() - margin_y * scale_y
                                + QFontMetrics(copy->defaultFont(), painter.device()).ascent() + 5 * dpi_y / 72.0);
    copy->setPageSize(body.size());

    int first = printer.fromPage();
    int last = printer.toPage();
    const int pages = copy->pageCount();
    if (first == 0 && last == 0) {
        first = 1;
        last = pages;
    }
    first = qMax(1, first);
    last = qMin(pages, last);
    if (last < first)
        return;
    for (int index = first;; ++index) {
        print_page(index, painter, *copy, body, number_at);
        if (index == last || !printer.newPage())
            break;
    }
}
