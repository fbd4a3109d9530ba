#pragma once
// The text-height input: "Size", a combo of the heights 2 to 100 (text-height
// steps) and the bold and italic buttons. The owning dialog reads height,
// bold and italic.

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

class layout_font : public QHBoxLayout {
    Q_OBJECT

public:
    // A height outside 2-100 (a damaged file) shows and keeps the factory
    // height 10.
    layout_font(qint8 height, bool bold, bool italic);

    static constexpr qint8 smallest_height = 2;
    static constexpr qint8 largest_height = 100;
    static constexpr qint8 factory_height = 10;

    qint8 height;
    quint8 bold;
    quint8 italic;

    QLabel size_label;
    QComboBox height_combo;
    QToolButton bold_button;
    QToolButton italic_button;

    void set_height(qint8 h);
    void set_bold(bool b);
    void set_italic(bool b);

public slots:
    void height_changed(int index);
    void bold_changed(bool checked);
    void italic_changed(bool checked);

private:
    static qint8 usable_height(qint8 h);
};
