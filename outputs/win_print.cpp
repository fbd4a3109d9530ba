/*
 * Prints the current document on paper or into a PDF file, with one dialog serving schematics and
 * boards. The constructor fixes which of the two it serves and builds only the controls that kind
 * needs; the slots then keep scale, colour mode and orientation in members. On OK, accept sets up
 * the printer, derives a matrix from document units to printer dots, paints through it and, for a
 * PDF, commits the file last. The second dialog here edits the page size of the same printer
 * object. Lengths are in units of 1/100000 inch.
 */
#include "outputs/win_print.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageSize>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/program/program_state.h"
#include "design/records/geometry.h"
#include "design/records/static_tables.h"
#include "dialogs/dialog_common.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/my_layers.h"
#include "outputs/output_files.h"
#include "outputs/pdf_output.h"
#include "outputs/print_render.h"
#include "outputs/printers.h"

namespace {

constexpr quint8 unit_mm = 0;
constexpr quint8 unit_inch = 1;
constexpr qint32 offset_limit = 1000000;  // 10 inches either way

// The label has no parent yet; the layout it is added to gives it one, and with that an owner.
QLabel *picture_label(const QString &resource)
{
    auto *label = new QLabel;
    label->setPixmap(QPixmap(resource));
    return label;
}

QHBoxLayout *setup_row(QPushButton *button)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer pushes the button to the right edge.
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(button);
    return row;
}

}  // namespace

// No view counts as a schematic. The layer table, offsets, orientation, scale choice and mirror
// box are built for a board only, so each use of them must be limited to that case.
win_print::win_print(QWidget *parent, Qt::WindowFlags flags, bool to_pdf_)
    : QDialog(parent, flags), to_pdf(to_pdf_), schematic(!current_view || current_view->is_schematic)
{
    setWindowTitle(to_pdf ? tr("Print to PDF") : tr("Print"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addLayout(create_options_group(), 0, 0);
    if (!schematic) {
        layer_table = new My_Layers;
        layer_table->mode = 'P';
        layer_table->fill();
        layer_table->fit_height();
        auto *column = new QVBoxLayout;
        column->addWidget(layer_table);
        column->addStretch();
        grid->addLayout(column, 0, 1);
    }
    // The button row spans the layer table's column too when there is one.
    add_ok_cancel_row(this, grid, 2, schematic ? 1 : 2);
}

QVBoxLayout *win_print::create_options_group()
{
    // to_pdf and schematic must be set by now: they decide the printer and the controls.
    printer = to_pdf ? pdf_printer() : paper_printer();
    printer->setOutputFormat(QPrinter::NativeFormat);
    if (to_pdf) {
        printer->setFullPage(true);
        printer->setOutputFormat(QPrinter::PdfFormat);
    }
    auto *column = new QVBoxLayout;

    auto *printer_group = new QGroupBox(tr("Printer"));
    auto *printer_grid = new QGridLayout(printer_group);
    printer_label = new QLabel;
    if (to_pdf)
        printer_label->setPixmap(QPixmap(QStringLiteral(":/Resources/pdf.png")));
    else
        printer_label->setText(printer->printerName());
    printer_grid->addWidget(printer_label, 0, 0);
    setup_button = new QPushButton(tr("Print Setup"));
    // Push buttons in a dialog are auto-default unless told otherwise; this keeps Enter from
    // opening the setup.
    setup_button->setAutoDefault(false);
    // Made ahead of the groups because a board shows it under the printer and a schematic at the
    // end of the scale chain.
    destination_format_label = new QLabel;
    if (schematic) {
        printer_grid->addLayout(setup_row(setup_button), 1, 0);
    } else {
        printer_grid->addWidget(destination_format_label, 1, 0);
        printer_grid->addLayout(setup_row(setup_button), 2, 0);
    }
    connect(setup_button, &QPushButton::clicked, this, &win_print::printer_dialog);
    column->addWidget(printer_group);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    if (schematic) {
        auto *scale_group = new QGroupBox(tr("Scale"));
        auto *scale_grid = new QGridLayout(scale_group);
        // Without a view, or with a page size outside the table, the name stays empty.
        const int index = current_view ? page_size_index(current_view) : -1;
        const QString name = index >= 0 && index < paper_formats.size() ? paper_formats.at(index).name : QString();
        page_format_label = new QLabel(tr("Original format: ") + name);
        fit_label = new QLabel;
        scale_grid->addWidget(page_format_label, 1, 0, Qt::AlignCenter);
        scale_grid->addWidget(picture_label(QStringLiteral(":/Resources/arrow_down.png")), 2, 0, Qt::AlignCenter);
        scale_grid->addWidget(fit_label, 3, 0, Qt::AlignCenter);
        scale_grid->addWidget(picture_label(QStringLiteral(":/Resources/arrow_down.png")), 4, 0, Qt::AlignCenter);
        scale_grid->addWidget(destination_format_label, 5, 0, Qt::AlignCenter);
        column->addWidget(scale_group);
    } else {
        auto *orientation_group = new QGroupBox(tr("Orientation"));
        auto *orientation_grid = new QGridLayout(orientation_group);
        orientation_picture = picture_label(QStringLiteral(":/Resources/portrait.png"));
        portrait_radio = new QRadioButton(tr("Portrait"));
        landscape_radio = new QRadioButton(tr("Landscape"));
        // The radio buttons are preset before they are connected, so the slots do not run for the
        // preset and the members keep their starting values until the user picks something.
        portrait_radio->setChecked(true);
        orientation_grid->addWidget(orientation_picture, 0, 0, 2, 1);
        orientation_grid->addWidget(portrait_radio, 0, 1);
        orientation_grid->addWidget(landscape_radio, 1, 1);
        column->addWidget(orientation_group);

        auto *scale_group = new QGroupBox(tr("Scale"));
        auto *scale_box = new QVBoxLayout(scale_group);
        real_size_radio = new QRadioButton(tr("1:1 - Real size"));
        double_size_radio = new QRadioButton(tr("2:1 - Double size"));
        half_size_radio = new QRadioButton(tr("1:2 - Half size"));
        real_size_radio->setChecked(true);
        scale_box->addWidget(real_size_radio);
        scale_box->addWidget(double_size_radio);
        scale_box->addWidget(half_size_radio);
        column->addWidget(scale_group);

        auto *offset_group = new QGroupBox(tr("Offset"));
        auto *offset_box = new QVBoxLayout(offset_group);
        x_offset = new layout_length(tr("x:"), 0, -offset_limit, offset_limit);
        y_offset = new layout_length(tr("y:"), 0, -offset_limit, offset_limit);
        const int index = current_view ? page_size_index(current_view) : -1;
        // The fields start in the unit of the board's own page format; destination_format_text,
        // called below, replaces it with the unit of the printer's format if that one is found.
        const quint8 unit =
            index >= 0 && index < paper_formats.size() && paper_formats.at(index).inch ? unit_inch : unit_mm;
        x_offset->set_unit(unit);
        y_offset->set_unit(unit);
        offset_box->addLayout(x_offset);
        offset_box->addLayout(y_offset);
        column->addWidget(offset_group);

        auto *options_group = new QGroupBox(tr("Options"));
        auto *options_box = new QHBoxLayout(options_group);
        mirror_check = new QCheckBox(tr("X mirror?"));
        options_box->addWidget(mirror_check);
        column->addWidget(options_group);
        column->addStretch();

        // A choice toggles two buttons and so runs the slot twice. That does no harm, as the slots
        // read the buttons' state and not the signal's argument.
        for (QRadioButton *radio : {portrait_radio, landscape_radio})
            connect(radio, &QRadioButton::toggled, this, &win_print::change_page_orientation);
        for (QRadioButton *radio : {real_size_radio, double_size_radio, half_size_radio})
            connect(radio, &QRadioButton::toggled, this, &win_print::change_pcb_scale);
    }

    auto *colour_group = new QGroupBox(tr("Color Mode"));
    auto *colour_box = new QVBoxLayout(colour_group);
    colour_radio = new QRadioButton(tr("Color"));
    grayscale_radio = new QRadioButton(tr("Grayscale"));
    black_radio = new QRadioButton(tr("All colors as black"));
    black_radio->setChecked(true);
    colour_box->addWidget(colour_radio);
    colour_box->addWidget(grayscale_radio);
    colour_box->addWidget(black_radio);
    column->addWidget(colour_group);
    for (QRadioButton *radio : {colour_radio, grayscale_radio, black_radio})
        connect(radio, &QRadioButton::toggled, this, &win_print::change_colormode);

    // Has to follow the groups: for a board the call sets the unit of the offset fields, which
    // must exist by then.
    destination_format_label->setText(destination_format_text());
    if (schematic)
        update_scale();
    return column;
}

// Besides returning the label's text, this switches a board's offset fields to the unit of the
// format found.
QString win_print::destination_format_text()
{
    const int id = printer->pageLayout().pageSize().id();
    // The last entry with the printer's page size wins, as in the PDF setup dialog. Without a
    // match the label has no name and the units stay.
    int found = -1;
    for (int i = 0; i < paper_formats.size(); ++i) {
        if (paper_formats.at(i).page_size_id == id)
            found = i;
    }
    if (found < 0)
        return tr("Destination format: ");
    if (!schematic) {
        const quint8 unit = paper_formats.at(found).inch ? unit_inch : unit_mm;
        x_offset->set_unit(unit);
        y_offset->set_unit(unit);
    }
    return tr("Destination format: ") + paper_formats.at(found).name;
}

// For schematics only: the scale follows from the page and the paper, so it is worked out again
// after each accepted setup. A scale of 0.5 reads 50%.
void win_print::update_scale()
{
    // The paper size in dots and the logical resolution come from the same printer state, so they
    // fit each other whatever resolution is set.
    const QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
    const qint32 width = current_view ? current_view->page_width : 0;
    const qint32 height = current_view ? current_view->page_height : 0;
    scale = fit_scale(width, height, printer->logicalDpiX(), printer->logicalDpiY(), paper.width(), paper.height());
    fit_label->setText(QString::number(round_to_int(scale * 100)) + QLatin1Char('%'));
}

void win_print::printer_dialog()
{
    bool accepted = false;
    if (to_pdf) {
        win_pdf_print_dialog dialog(printer, this, standard_dialog_flags());
        accepted = dialog.exec() == QDialog::Accepted;
    } else {
        QPrintDialog dialog(printer, this);
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted)
            printer_label->setText(printer->printerName());
    }
    // After a cancelled setup the labels and the scale stay as they are.
    if (!accepted)
        return;
    destination_format_label->setText(destination_format_text());
    // A board keeps its scale, which the radio buttons set and the paper does not affect.
    if (schematic)
        update_scale();
}

// The factor goes into the print matrix as it is: 2:1 gives 2.0 and 1:2 gives 0.5.
void win_print::change_pcb_scale()
{
    if (double_size_radio->isChecked())
        scale = 2.0;
    else if (half_size_radio->isChecked())
        scale = 0.5;
    else
        scale = 1.0;
}

void win_print::change_colormode()
{
    if (colour_radio->isChecked())
        colour_mode = print_colour;
    else if (grayscale_radio->isChecked())
        colour_mode = print_grayscale;
    else
        colour_mode = print_black;
}

void win_print::change_page_orientation()
{
    landscape = landscape_radio->isChecked();
    orientation_picture->setPixmap(
        QPixmap(landscape ? QStringLiteral(":/Resources/landscape.png") : QStringLiteral(":/Resources/portrait.png")));
}

void win_print::accept()
{
    // A true result from check_valid stops the print. If x fails, y is not checked, so only one
    // field is dealt with at a time.
    if (!schematic && (x_offset->check_valid(tr("X")) || y_offset->check_valid(tr("Y"))))
        return;
    // With the full page on, the origin is the corner of the sheet and not that of the printable
    // area.
    printer->setFullPage(true);
    myGraphicsView *view = current_view;
    bool in_landscape = landscape;
    // A schematic takes its orientation from its page, and a square page counts as landscape.
    // Outside a project it is printed in portrait.
    if (schematic)
        in_landscape = file_type == file_project && view && view->page_width >= view->page_height;
    // Must come before the paper rectangle is read, because turning the page swaps its sides.
    printer->setPageOrientation(in_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    std::unique_ptr<pdf_output> pdf;
    if (to_pdf) {
        const QString pdf_path = save_pdf_dialog(this, QString());
        // Cancelling the file choice goes back to the dialog with nothing painted.
        if (pdf_path.isEmpty())
            return;
        pdf = std::make_unique<pdf_output>(pdf_path);
        QString reason;
        // begin comes before the painting and commit after it. Each return in between drops the
        // output object without a commit.
        if (!pdf->begin(*printer, reason)) {
            show_pdf_write_failure(this, pdf_path, reason);
            return;
        }
        // The resolution has to be set before the paper rectangle and the dots per inch are read
        // below, since both are given in its dots.
        printer->setResolution(1200);
    } else {
        printer->setResolution(300);
    }

    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    // The middle of the sheet in whole dots: a sheet from 0 to 2480 has its centre at 1240.
    const QPoint paper_centre(int((paper.left() + paper.right()) / 2), int((paper.top() + paper.bottom()) / 2));
    // Dots for one document unit: at 300 dots per inch this is 0.003, so 100000 units, one inch,
    // take 300 dots.
    const double dots_x = printer->logicalDpiX() / 100000.0;
    const double dots_y = printer->logicalDpiY() / 100000.0;
    QPointF centre(0, 0);
    bool mirror = false;
    // A schematic of a project keeps the centre at the origin; everything else is centred by its
    // objects.
    if (!(schematic && file_type == file_project) && current_scene)
        centre = objects_centre(*current_scene);
    if (!schematic) {
        // The offset is taken off the centre, not added: a centre at x 50000 with an offset of
        // 10000 gives the matrix 40000.
        centre -= QPointF(x_offset->value, y_offset->value);
        mirror = mirror_check->isChecked();
    }
    const QTransform matrix = print_matrix(paper_centre, dots_x, dots_y, scale, centre, mirror);

    bool printed;
    {
        wait_cursor_scope wait;
        printed = paint_on_printer(*printer, matrix, colour_mode, !to_pdf);
    }
    // A failed print returns before the commit and leaves the dialog open.
    if (!printed) {
        QMessageBox::warning(this, tr("Error"), tr("Print error."), QMessageBox::Ok);
        return;
    }
    // Painting without an error does not finish a PDF; the commit can still fail and has a reason
    // of its own.
    if (pdf) {
        QString reason;
        bool written;
        {
            wait_cursor_scope wait;
            written = pdf->commit(reason);
        }
        if (!written) {
            show_pdf_write_failure(this, pdf->path(), reason);
            return;
        }
    }
    QDialog::accept();
}

// Edits the page size of the printer it is given, which it does not own; the printer is changed
// only when accept runs.
win_pdf_print_dialog::win_pdf_print_dialog(QPrinter *printer_, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), printer(printer_)
{
    setWindowTitle(tr("PDF Page Setup"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    // The last format with the printer's page size; only that one is built.
    const int id = printer->pageLayout().pageSize().id();
    int found = -1;
    for (int i = 0; i < paper_formats.size(); ++i) {
        if (paper_formats.at(i).page_size_id == id)
            found = i;
    }
    if (found >= 0) {
        const QSizeF mm = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
        // Millimetres become 1/100000 inch, with the fraction cut off: 210 mm gives 826771.
        page_format =
            new layout_size(found, qint32(mm.width() * 100000 / 25.4), qint32(mm.height() * 100000 / 25.4), true);
        grid->addLayout(page_format, 0, 0);
    } else {
        // page_format is not set on this path, and accept tests it.
        grid->addWidget(new QLabel(tr("The printer's page size is none of the formats.")), 0, 0);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr("Ok"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    grid->addLayout(buttons, 1, 0);
    connect(ok, &QPushButton::clicked, this, &win_pdf_print_dialog::accept);
}

void win_pdf_print_dialog::accept()
{
    // Without a format to edit, Ok closes the dialog and leaves the printer alone.
    if (page_format) {
        const int index = page_format->format_index;
        const qint32 width = page_format->width_field->value;
        const qint32 height = page_format->height_field->value;
        // Equal sides count as wide and give landscape.
        const bool wide = width >= height;
        if (index >= 0 && index < paper_formats.size()) {
            const auto id = QPageSize::PageSizeId(paper_formats.at(index).page_size_id);
            // The custom rows carry no size of their own: the typed one is
            // applied, the short side first.
            if (id == QPageSize::Custom) {
                // Back to millimetres: 1000000 by 500000 units gives a = 127 and b = 254, in
                // whichever order they were typed.
                const double a = std::min(width, height) * 25.4 / 100000;
                const double b = std::max(width, height) * 25.4 / 100000;
                printer->setPageSize(QPageSize(QSizeF(a, b), QPageSize::Millimeter));
            } else {
                printer->setPageSize(QPageSize(id));
            }
        }
        // The custom size above is given upright, so the orientation alone carries which side was
        // the longer one.
        printer->setPageOrientation(wide ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    QDialog::accept();
}
