/*
 * Draws an animated picture frame by frame, as a short splash or as an endlessly scrolling text.
 * The constructor settles the mode, loads pictures and fonts, builds the layout and starts a 50 ms
 * timer. Its events add one to tick and have paint_frame redraw the whole canvas, which the label
 * then shows. Positions follow from tick, so the text climbs one pixel per frame. The mode has to
 * be known before create_layout, which adds the button row by it.
 */
#include "shell/win_help_about.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "shell/app_state.h"

namespace {

const int canvas_width = 400;
const int canvas_height = 470;

// The scrolling block: base offset, font (0 heading, 1 body), text, and
// whether the line belongs to the credits, shown only after 200 ticks.
struct block_line {
    // Top of the line in canvas pixels at tick 0, less one for each tick: 384 is drawn at 284 on
    // tick 100.
    int y;
    int font;
    const char *text;  // none: the title text
    bool credits;
};

// Offsets grow by 30 after a heading, 20 between body lines and 100 before the next heading, so an
// inserted line shifts those after it, and with them the closing logo and restart in paint_frame.
// QT_TRANSLATE_NOOP only marks the texts; tr looks them up when drawn, so the context has to be
// the class name.
const block_line block_lines[] = {
    {384, 0, nullptr, false},
    {414, 1, QT_TRANSLATE_NOOP("win_help_about", "Schematics and printed circuit boards"), false},
    {434, 1, QT_TRANSLATE_NOOP("win_help_about", "together with"), false},
    {454, 1, QT_TRANSLATE_NOOP("win_help_about", "the data your board maker needs"), false},
    {554, 0, QT_TRANSLATE_NOOP("win_help_about", "Provided as is"), false},
    {584, 1, QT_TRANSLATE_NOOP("win_help_about", "This program is distributed in the hope"), false},
    {604, 1, QT_TRANSLATE_NOOP("win_help_about", "that it will be useful, but WITHOUT ANY"), false},
    {624, 1, QT_TRANSLATE_NOOP("win_help_about", "WARRANTY; without even the implied warranty"), false},
    {644, 1, QT_TRANSLATE_NOOP("win_help_about", "of MERCHANTABILITY or FITNESS FOR A"), false},
    {664, 1, QT_TRANSLATE_NOOP("win_help_about", "PARTICULAR PURPOSE."), false},
    {764, 0, QT_TRANSLATE_NOOP("win_help_about", "Design and programming"), true},
    {794, 1, QT_TRANSLATE_NOOP("win_help_about", "The Darmo engineering team"), true},
    {894, 0, QT_TRANSLATE_NOOP("win_help_about", "Built with"), true},
    {924, 1, QT_TRANSLATE_NOOP("win_help_about", "The Qt toolkit"), true},
    {944, 1, QT_TRANSLATE_NOOP("win_help_about", "The zlib compression library"), true},
    {964, 1, QT_TRANSLATE_NOOP("win_help_about", "The Hershey stroke font data"), true},
    {984, 1, QT_TRANSLATE_NOOP("win_help_about", "The GNU compiler collection"), true},
    {1084, 0, QT_TRANSLATE_NOOP("win_help_about", "Thanks to"), true},
    {1114, 1, QT_TRANSLATE_NOOP("win_help_about", "Everyone who tested the beta releases"), true},
    {1134, 1, QT_TRANSLATE_NOOP("win_help_about", "Everyone who reported a fault"), true},
    {1154, 1, QT_TRANSLATE_NOOP("win_help_about", "The Qt Project"), true},
    {1174, 1, QT_TRANSLATE_NOOP("win_help_about", "The Debian Project"), true},
    {1194, 1, QT_TRANSLATE_NOOP("win_help_about", "The zlib authors"), true},
    {1214, 1, QT_TRANSLATE_NOOP("win_help_about", "The board makers who checked our files"), true},
    {1314, 0, QT_TRANSLATE_NOOP("win_help_about", "Acknowledgements"), true},
    {1344, 1, QT_TRANSLATE_NOOP("win_help_about", "Icons drawn for Ardvin by its developers"), true},
};

// The size is in pixels, not points, so that the text fits the fixed pixel steps of block_lines at
// any screen resolution.
QFont make_font(int pixel_size, int weight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixel_size);
    font.setWeight(weight);
    return font;
}

}  // namespace

win_help_about::win_help_about(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    tick = 0;
    first_pass = true;
    about_mode = main_window != nullptr;

    product_icon = QPixmap(QStringLiteral(":/Resources/about_icon.png"));
    product_logo = QPixmap(QStringLiteral(":/Resources/about_logo.png"));
    maker_logo = QPixmap(QStringLiteral(":/Resources/about_maker.png"));
    canvas = QPixmap(canvas_width, canvas_height);
    canvas.fill(Qt::white);

    const QImage maker_image(QStringLiteral(":/Resources/about_maker.png"));
    // This pixel colours the two bands and, darkened, the window. When the picture did not load,
    // valid is false and black is used.
    background_colour = maker_image.valid(1, 1) ? QColor(maker_image.pixel(1, 1)) : QColor(Qt::black);

    title_font = make_font(20, QFont::Bold);
    heading_font = make_font(16, QFont::Bold);
    body_font = make_font(14, QFont::Normal);
    title_text = QStringLiteral("Ardvin ") + program_version;

    create_layout();

    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Window, background_colour.darker(150));
    setPalette(colours);

    timer.start(50, this);
}

win_help_about::~win_help_about()
{
    timer.stop();
}

void win_help_about::create_layout()
{
    setWindowTitle(tr("About"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    picture_label = new QLabel(this);
    picture_label->setFixedSize(canvas_width, canvas_height);
    layout->addWidget(picture_label);
    if (about_mode)
        create_button_row();
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
}

void win_help_about::create_button_row()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr("Ok"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

void win_help_about::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timer.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    ++tick;
    paint_frame();
}

void win_help_about::paint_frame()
{
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.fillRect(QRect(QPoint(0, 0), QPoint(399, 469)), Qt::white);

    if (about_mode) {
        // In the first pass the logo rests at 144 up to tick 19. Tick 20 gives 164 - 20, again
        // 144, so it starts to rise without a jump.
        if (tick <= 19 && first_pass) {
            painter.drawPixmap(50, 144, product_logo);
        } else {
            painter.drawPixmap(50, 164 - tick, product_logo);
            first_pass = false;
        }
        painter.setPen(QPen(Qt::black));
        for (const block_line &line : block_lines) {
            // The first credits line is at 764, thus at 564 on tick 200, still below the 470-pixel
            // canvas, so skipping credits until then hides nothing.
            if (line.credits && tick <= 200)
                continue;
            painter.setFont(line.font == 0 ? heading_font : body_font);
            const QString text = line.text ? tr(line.text) : title_text;
            painter.drawText(QRect(0, line.y - tick, canvas_width, canvas_height), Qt::AlignHCenter | Qt::AlignTop,
                             text);
        }
        if (tick > 1100) {
            // This second logo closes the loop: on tick 1286 it stands at 164, tick returns to 0,
            // and the next frame draws the first logo at 163.
            painter.drawPixmap(50, 1450 - tick, product_logo);
            if (tick > 1285)
                tick = 0;
        }
    } else {
        if (tick > 29)
            accept();
        // Size in percent, 71 on tick 1 and 100 on tick 30. Half the width, w, grows from 106 to
        // 150 and half the height, h, from 61 to 87, around the fixed centre (200, 232).
        const int a = tick + 70;
        const int w = (150 * a) / 100;
        const int h = (87 * a) / 100;
        painter.drawPixmap(QRect(200 - w, 232 - h, 2 * w, 2 * h), product_logo, QRect(0, 0, 300, 175));
    }

    // The bands are painted over the logo and text, which therefore emerge from behind the lower
    // band and vanish behind the upper one.
    painter.setBrush(QBrush(background_colour, Qt::SolidPattern));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 195), QPoint(400, 95), QPoint(400, 0)}));
    painter.drawPolygon(QPolygon({QPoint(400, 470), QPoint(400, 304), QPoint(0, 404), QPoint(0, 470)}));
    painter.drawPixmap(0, 5, product_icon);
    painter.drawPixmap(181, 359, maker_logo);
    painter.setPen(QPen(Qt::white));
    painter.setFont(title_font);
    painter.drawText(QRect(QPoint(15, 100), QPoint(414, 159)), Qt::AlignLeft, title_text);
    painter.setFont(heading_font);
    painter.drawText(QRect(QPoint(15, 420), QPoint(414, 479)), Qt::AlignLeft, QStringLiteral("Powered by:"));
    // Painting ends before the label gets the canvas, as a pixmap should not be copied while a
    // painter is active on it.
    painter.end();

    picture_label->setPixmap(canvas);
}
