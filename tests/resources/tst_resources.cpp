// The compiled-in icon set: every picture the windows and dialogs name is
// present, of its size, transparent where it should be, and the application
// icon carries its three sizes.

#include "dialogs/init_resources.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct picture {
    const char *name;
    QSize size;
};

const QSize icon(32, 32);
const QSize label_picture(48, 48);

// Every ":/Resources/" picture the program names, with its size: actions,
// tabs and buttons take 32 x 32 icons; the pictures shown in dialog labels
// (orientation, print-to-PDF, glyph editor mode) are 48 x 48; the About box
// and splash use three larger pictures.
const picture pictures[] = {
    // main window actions
    {"page_white", icon},
    {"folder_page_white", icon},
    {"disk", icon},
    {"printer", icon},
    {"arrow_undo", icon},
    {"arrow_redo", icon},
    {"cut", icon},
    {"page_copy", icon},
    {"page_paste", icon},
    {"find", icon},
    {"style", icon},
    {"grid", icon},
    {"style_edit", icon},
    {"color_swatch", icon},
    {"drc", icon},
    {"lightning", icon},
    {"draw_polyline", icon},
    {"ground_plane", icon},
    {"draw_polygon", icon},
    {"draw_circle", icon},
    {"hand", icon},
    {"cursor_blue", icon},
    {"cursor_red", icon},
    {"chart_line", icon},
    {"chart_line2", icon},
    {"chip", icon},
    {"wire", icon},
    {"draw_rect", icon},
    {"font", icon},
    {"flag_blue", icon},
    {"pad", icon},
    {"tag_blue", icon},
    {"set_origin", icon},
    {"ruler", icon},
    {"power", icon},
    {"wand", icon},
    {"magnifier", icon},
    {"magnifier_all", icon},
    {"shape_rotate_clockwise", icon},
    {"shape_rotate_anticlockwise", icon},
    {"shape_flip_horizontal", icon},
    {"shape_flip_vertical", icon},
    {"wrench", icon},
    {"manual", icon},
    {"house", icon},
    {"email", icon},
    {"information", icon},
    // documents: tabs, documents manager, add dialog
    {"schematic", icon},
    {"board", icon},
    {"script", icon},
    {"add", icon},
    {"delete", icon},
    {"textfield_rename", icon},
    {"arrow_up", icon},
    {"arrow_down", icon},
    // dialogs
    {"keyboard", icon},
    {"folder", icon},
    {"folder_explore", icon},
    {"error", icon},
    {"warning", icon},
    {"cog", icon},
    {"eye", icon},
    {"pen", icon},
    {"textbold", icon},
    {"textitalic", icon},
    {"textunder", icon},
    {"textleft", icon},
    {"textcenter", icon},
    {"textright", icon},
    {"textjustify", icon},
    {"landscape", label_picture},
    {"portrait", label_picture},
    {"pdf", label_picture},
    {"mode_draw", label_picture},
    {"mode_erase", label_picture},
    {"pin_t", label_picture},
    {"pin_b", label_picture},
    {"pin_l", label_picture},
    {"pin_r", label_picture},
    {"port_t", label_picture},
    {"port_b", label_picture},
    {"port_l", label_picture},
    {"port_r", label_picture},
    // About box and splash
    {"about_icon", QSize(100, 90)},
    {"about_logo", QSize(300, 175)},
    {"about_maker", QSize(219, 111)},
};

QString resource_path(const char *name)
{
    return QStringLiteral(":/Resources/%1.png").arg(QLatin1String(name));
}

// Share of pixels that are at least half opaque.
double opaque_share(const QImage &image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                ++opaque;
    return double(opaque) / (image.width() * image.height());
}

}  // namespace

class tst_resources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { init_resources(); }

    void picture_loads_data();
    void picture_loads();
    void no_picture_outside_the_table();
    void pictures_are_distinct();
    void application_icon_has_three_sizes();
    void maker_logo_ground_is_one_dark_colour();
    void sources_match_pictures();
};

void tst_resources::picture_loads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const picture &p : pictures)
        QTest::newRow(p.name) << resource_path(p.name) << p.size;
}

void tst_resources::picture_loads()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QPixmap pixmap(path);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), size);

    // The icon is usable at the menu and tab sizes too.
    const QIcon qicon(path);
    QVERIFY(!qicon.isNull());
    QVERIFY(!qicon.pixmap(16, 16).isNull());
    QVERIFY(!qicon.pixmap(QSize(24, 22)).isNull());

    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    if (path.endsWith(QLatin1String("about_maker.png"))) {
        // Its opaque ground continues the About box's band.
        QCOMPARE(qAlpha(image.pixel(1, 1)), 255);
        return;
    }
    // Drawn on a transparent ground, with something to see.
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    QVERIFY2(opaque_share(image) > 0.08, qPrintable(path));
}

void tst_resources::no_picture_outside_the_table()
{
    QSet<QString> named;
    for (const picture &p : pictures)
        named.insert(QString::fromLatin1(p.name) + QLatin1String(".png"));
    QCOMPARE(int(named.size()), int(std::size(pictures)));

    const QStringList present = QDir(QStringLiteral(":/Resources")).entryList(QDir::Files);
    const QSet<QString> compiled(present.cbegin(), present.cend());
    QCOMPARE(compiled - named, QSet<QString>());
    QCOMPARE(named - compiled, QSet<QString>());
}

void tst_resources::pictures_are_distinct()
{
    // The mode icons (drag/move, all/active layer) and the orientation
    // pictures only tell their states apart if no two pictures are alike.
    QHash<QByteArray, QString> seen;
    for (const picture &p : pictures) {
        const QImage image = QImage(resource_path(p.name)).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!image.isNull());
        QByteArray bits(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
        const QByteArray key = QCryptographicHash::hash(bits, QCryptographicHash::Sha1);
        QVERIFY2(!seen.contains(key),
                 qPrintable(QStringLiteral("%1 looks like %2").arg(QLatin1String(p.name), seen.value(key))));
        seen.insert(key, QString::fromLatin1(p.name));
    }
}

void tst_resources::application_icon_has_three_sizes()
{
    const QString path = QStringLiteral(":/Ardvin.ico");
    QVERIFY(QFile::exists(path));

    QImageReader reader(path);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.imageCount(), 3);
    QSet<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        sizes.insert(image.width());
        // Rounded corners on a transparent ground, an opaque middle.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    }
    QCOMPARE(sizes, (QSet<int>{16, 32, 48}));

    const QIcon window_icon(path);
    QVERIFY(!window_icon.isNull());
    const QList<QSize> available = window_icon.availableSizes();
    for (int s : {16, 32, 48})
        QVERIFY2(available.contains(QSize(s, s)), qPrintable(QString::number(s)));
}

void tst_resources::maker_logo_ground_is_one_dark_colour()
{
    // The About box paints its bands in the colour of pixel (1, 1) and the
    // logo sits on the lower band, so its whole border has that colour; the
    // white title and "Powered by:" are drawn on it, so it must be dark.
    const QImage logo = QImage(resource_path("about_maker")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!logo.isNull());
    const QRgb ground = logo.pixel(1, 1);
    for (int x = 0; x < logo.width(); ++x) {
        QCOMPARE(logo.pixel(x, 0), ground);
        QCOMPARE(logo.pixel(x, logo.height() - 1), ground);
    }
    for (int y = 0; y < logo.height(); ++y) {
        QCOMPARE(logo.pixel(0, y), ground);
        QCOMPARE(logo.pixel(logo.width() - 1, y), ground);
    }
    QVERIFY(QColor(ground).lightness() < 110);
}

void tst_resources::sources_match_pictures()
{
    // Each drawing under resources/icons is rendered at the size it declares;
    // a source without its picture, or a picture left at an old size, means
    // tools/render_icons.sh was not rerun.
    const QString root = source_dir();
    if (root.isEmpty())
        QSKIP("source folder unknown");
    const QDir icons(root + QLatin1String("/resources/icons"));
    const QStringList sources = icons.entryList({QStringLiteral("*.svg")}, QDir::Files);
    QVERIFY(!sources.isEmpty());
    for (const QString &file : sources) {
        const QString base = QFileInfo(file).completeBaseName();
        if (base.startsWith(QLatin1String("ardvin")))
            continue;  // the application mark, rendered into Ardvin.ico
        QFile svg(icons.filePath(file));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svg);
        QVERIFY(xml.readNextStartElement());
        const QSize declared(xml.attributes().value(QLatin1String("width")).toInt(),
                             xml.attributes().value(QLatin1String("height")).toInt());
        const QString path = resource_path(base.toLatin1().constData());
        QVERIFY2(QFile::exists(path), qPrintable(file));
        QCOMPARE(QImage(path).size(), declared);
    }
}

QTEST_MAIN(tst_resources)
#include "tst_resources.moc"
