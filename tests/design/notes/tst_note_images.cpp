// Images embedded in an Info note: the size of each is read from its header,
// and one past the bounds (alone, or with the note's other images) is never
// decoded: the note shows a placeholder, its HTML stays as it is.

#include <QBuffer>
#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QUrl>
#include <QtTest>

#include "design/notes/info_html.h"
#include "design/notes/note_images.h"
#include "design/stored/stored_limits.h"
#include "support/info_html_fixtures.h"
#include "support/peak_memory.h"
#include "support/sanitized_build.h"

namespace {

QUrl data_url_of(const QByteArray &png)
{
    return QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
}

// The size of the image the document holds for the URL (decoding it when
// the document holds none yet).
QSize held_size(QTextDocument *document, const QUrl &url)
{
    const QVariant held = document->resource(QTextDocument::ImageResource, url);
    if (held.canConvert<QImage>())
        return qvariant_cast<QImage>(held).size();
    return QSize();
}

// The editor's viewport painted, as the screen shows it.
QImage painted(QTextEdit *editor)
{
    return editor->viewport()->grab().toImage();
}

int placeholder_pixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == QColor(235, 235, 235);
    return count;
}

}  // namespace

class tst_note_images : public QObject {
    Q_OBJECT
private slots:
    void sizes_are_read_from_the_header_data();
    void sizes_are_read_from_the_header();
    void bounds_decide_each_image_once_data();
    void bounds_decide_each_image_once();
    void a_bomb_shows_as_its_placeholder_data();
    void a_bomb_shows_as_its_placeholder();
    void a_bomb_is_not_decoded_when_a_note_is_stored_unshown();
};

void tst_note_images::sizes_are_read_from_the_header_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QSize>("size");
    const QByteArray png = black_png_of(16000);
    QTest::newRow("base64") << data_url_of(png) << QSize(16000, 16000);
    QTest::newRow("percent-encoded") << QUrl(QStringLiteral("data:image/png,")
                                             + QString::fromLatin1(png.toPercentEncoding()))
                                     << QSize(16000, 16000);
    QTest::newRow("not an image") << QUrl(QStringLiteral("data:text/plain;base64,aGVsbG8=")) << QSize();
    QTest::newRow("a file") << QUrl(QStringLiteral("file:///tmp/picture.png")) << QSize();
}

void tst_note_images::sizes_are_read_from_the_header()
{
    QFETCH(QUrl, url);
    QFETCH(QSize, size);
    QCOMPARE(note_image_size(url), size);
}

void tst_note_images::bounds_decide_each_image_once_data()
{
    QTest::addColumn<QList<int>>("sides");
    QTest::addColumn<QList<int>>("variants");
    QTest::addColumn<QList<bool>>("held");
    QTest::addColumn<qint64>("allowed");
    QTest::newRow("a photo") << QList<int>{3000} << QList<int>{0} << QList<bool>{false} << qint64(9000000);
    QTest::newRow("one image at the bound")
        << QList<int>{5000} << QList<int>{0} << QList<bool>{false} << info_image_pixels_max;
    QTest::newRow("one image past it") << QList<int>{5001} << QList<int>{0} << QList<bool>{true} << qint64(0);
    QTest::newRow("the note's images together") << QList<int>{4000, 4000, 4000, 4000, 1000} << QList<int>{1, 2, 3, 4, 5}
                                                << QList<bool>{false, false, false, true, false} << qint64(49000000);
    QTest::newRow("one image twice") << QList<int>{8000, 8000} << QList<int>{0, 0} << QList<bool>{true, true}
                                     << qint64(0);
}

// The decisions alone, in the order of the note: nothing within the bounds
// is decoded by them.
void tst_note_images::bounds_decide_each_image_once()
{
    QFETCH(QList<int>, sides);
    QFETCH(QList<int>, variants);
    QFETCH(QList<bool>, held);
    QFETCH(qint64, allowed);
    QString html = QStringLiteral("<html><body>");
    QList<QUrl> urls;
    for (int i = 0; i < sides.size(); ++i) {
        const QByteArray png = black_png_of(sides.at(i), variants.at(i));
        html += QStringLiteral("<p>%1</p>").arg(i) + html_image_of(png);
        urls.append(data_url_of(png));
    }
    html += QStringLiteral("</body></html>");
    QTextDocument document;
    document.setHtml(html);
    QSet<QUrl> distinct_held;
    for (int i = 0; i < sides.size(); ++i)
        if (held.at(i))
            distinct_held.insert(urls.at(i));
    QCOMPARE(bound_note_images(&document), distinct_held.size());
    QCOMPARE(bound_note_images(&document), 0);
    QCOMPARE(note_image_pixels_allowed(&document), allowed);
    for (int i = 0; i < sides.size(); ++i) {
        if (held.at(i))
            QCOMPARE(held_size(&document, urls.at(i)), note_image_placeholder(QSize(sides.at(i), sides.at(i))).size());
    }
}

void tst_note_images::a_bomb_shows_as_its_placeholder_data()
{
    QTest::addColumn<QString>("html");
    const QString bomb = html_image_of(black_png_of(16000));
    const QString bomb_url =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(black_png_of(16000).toBase64());
    QTest::newRow("an image") << QStringLiteral("<p>Before</p>") + bomb + QStringLiteral("<p>after</p>");
    QTest::newRow("an image given a small size")
        << QStringLiteral("<p>x</p>")
               + QString(bomb).replace(QStringLiteral("<img "), QStringLiteral("<img width=\"40\" height=\"40\" "));
    QTest::newRow("the body's background")
        << QStringLiteral("<html><body background=\"%1\"><p>x</p></body></html>").arg(bomb_url);
    QTest::newRow("a table's background")
        << QStringLiteral("<table background=\"%1\"><tr><td>x</td></tr></table>").arg(bomb_url);
    QTest::newRow("a style's background")
        << QStringLiteral("<p style=\"background-image: url('%1')\">x</p>").arg(bomb_url);
}

// A note read from a file with a picture of 16000 x 16000 pixels in a few
// kilobytes: shown and painted, it costs what its placeholder costs (the
// picture would take a gigabyte), and its HTML is stored as it was read.
void tst_note_images::a_bomb_shows_as_its_placeholder()
{
    QFETCH(QString, html);
    QTextEdit editor;
    editor.resize(600, 400);
    const bool measured = reset_peak_memory();
    const qint64 before = peak_memory_kib();
    set_info_html_later(&editor, html);
    show_info_editor(&editor);
    const QImage shown = painted(&editor);
    const qint64 grown_mib = (peak_memory_kib() - before) / 1024;
    if (measured && !sanitized_build)
        QVERIFY2(grown_mib < 64, qPrintable(QStringLiteral("%1 MiB").arg(grown_mib)));
    if (html.startsWith(QLatin1String("<p>Before")))
        QVERIFY(placeholder_pixels(shown) > 100);
    QCOMPARE(info_html_to_store(&editor), html);
}

// A note this program wrote, stored without its line feeds, is read again
// when it is saved without having been shown: its background is not
// decoded then either.
void tst_note_images::a_bomb_is_not_decoded_when_a_note_is_stored_unshown()
{
    const QString html = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                                        "\"http://www.w3.org/TR/REC-html40/strict.dtd\"><html><body background=\"")
                         + data_url_of(black_png_of(16000)).toString() + QStringLiteral("\"><p>x</p></body></html>");
    const bool measured = reset_peak_memory();
    const qint64 before = peak_memory_kib();
    const QString stored = info_html_as_read(html);
    const qint64 grown_mib = (peak_memory_kib() - before) / 1024;
    if (measured && !sanitized_build)
        QVERIFY2(grown_mib < 64, qPrintable(QStringLiteral("%1 MiB").arg(grown_mib)));
    QVERIFY(stored.contains(data_url_of(black_png_of(16000)).toString()));
}

QTEST_MAIN(tst_note_images)
#include "tst_note_images.moc"
