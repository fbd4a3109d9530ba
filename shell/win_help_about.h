#pragma once
// The About box, which is also the start-up splash: an animated picture
// with the product name and version. Without a main window it is the splash
// (no button, closes itself after 30 ticks); otherwise it has an Ok button
// and its text block scrolls until the user closes it.

#include <QBasicTimer>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPixmap>

class QLabel;

class win_help_about : public QDialog {
    Q_OBJECT

public:
    win_help_about(QWidget *parent, Qt::WindowFlags flags);
    ~win_help_about() override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void create_layout();
    void create_button_row();
    void paint_frame();

    QLabel *picture_label = nullptr;
    bool first_pass = true;
    QColor background_colour;
    QFont title_font;
    QFont heading_font;
    QFont body_font;
    int tick = 0;
    QString title_text;
    QPixmap product_icon;
    QPixmap product_logo;
    QPixmap maker_logo;
    QPixmap canvas;
    QBasicTimer timer;
    bool about_mode = false;
};
