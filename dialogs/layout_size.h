#pragma once
// The page-format input: a combo of the paper formats, the width and height
// fields and, when asked, the Portrait / Landscape choice with its picture.
// The owning dialog reads format_index and the value of both fields.

#include <QGridLayout>

class QComboBox;
class QLabel;
class QRadioButton;
class layout_length;

class layout_size : public QGridLayout {
    Q_OBJECT

public:
    // format_index names a paper_formats row. Any other index (a page size
    // that matches no format) shows "Custom (mm)" with the given size, in
    // editable fields.
    layout_size(int format_index, qint32 width, qint32 height, bool show_orientation);

    const int initial_format_index;
    const qint32 initial_width;
    const qint32 initial_height;

    QComboBox *format_combo;
    layout_length *width_field;
    layout_length *height_field;
    QRadioButton *portrait_radio;
    QRadioButton *landscape_radio;
    QLabel *picture;

    int format_index = 0;
    bool landscape = false;

    void swap_width_height();

public slots:
    void change_page_size(int index);
    void change_page_orientation(bool checked);

private:
    // Both fields in the format's unit (mm or inch), enabled only for the
    // two custom formats.
    void show_format_unit(int index);
};
