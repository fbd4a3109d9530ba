#pragma once
// The "Print" and "Print to PDF" dialog of the current sheet, board, symbol
// or footprint: the printer or PDF target and its setup, how a sheet's page
// is fitted to the paper, for boards and footprints the orientation, a fixed
// scale, an offset, a mirror and the printed layers, and the colour mode.
// Ok paints the document through the scene's print rendering.

#include <QDialog>

class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QVBoxLayout;
class My_Layers;
class layout_length;

class win_print : public QDialog {
    Q_OBJECT

public:
    win_print(QWidget *parent, Qt::WindowFlags flags, bool to_pdf);

    const bool to_pdf;
    QPrinter *printer = nullptr;
    My_Layers *layer_table = nullptr;  // boards only
    QLabel *printer_label = nullptr;
    QLabel *page_format_label = nullptr;  // schematic views only
    QLabel *fit_label = nullptr;          // schematic views only
    QLabel *destination_format_label = nullptr;
    QPushButton *setup_button = nullptr;
    double scale = 1.0;
    bool landscape = false;
    QRadioButton *portrait_radio = nullptr;
    QRadioButton *landscape_radio = nullptr;
    QLabel *orientation_picture = nullptr;
    QRadioButton *real_size_radio = nullptr;
    QRadioButton *double_size_radio = nullptr;
    QRadioButton *half_size_radio = nullptr;
    layout_length *x_offset = nullptr;
    layout_length *y_offset = nullptr;
    QCheckBox *mirror_check = nullptr;
    char colour_mode = 'B';
    QRadioButton *colour_radio = nullptr;
    QRadioButton *grayscale_radio = nullptr;
    QRadioButton *black_radio = nullptr;

    // "Destination format: " and the name of the printer's paper format;
    // for boards the offsets take its unit.
    QString destination_format_text();
    // The fit factor of the sheet's page on the paper, into scale and the
    // fit label.
    void update_scale();

public slots:
    void printer_dialog();
    void change_pcb_scale();
    void change_colormode();
    void change_page_orientation();
    void accept() override;

private:
    bool schematic = true;
    QVBoxLayout *create_options_group();
};

// "PDF Page Setup": the page format and orientation of the PDF printer.
class layout_size;

class win_pdf_print_dialog : public QDialog {
    Q_OBJECT

public:
    win_pdf_print_dialog(QPrinter *printer, QWidget *parent, Qt::WindowFlags flags);

    QPrinter *printer;
    layout_size *page_format = nullptr;  // none when no format has the printer's page size

public slots:
    void accept() override;
};
