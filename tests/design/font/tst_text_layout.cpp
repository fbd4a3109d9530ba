// A text's extents against the plain ones: the corners of every point the
// text's layout gives, for random texts in every direction, height, mirror
// and slant, on a sheet and on a board, in the shipped font and in a font
// of glyphs at the edges of the cell grid.

#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QtTest>

#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "support/test_support.h"

namespace {

// The corners of the laid out points, the minimum x from 10000, the rest
// from 0.
QRect plain_extents(const object_data &o, const QString &text)
{
    QVector<QPoint> points, segments;
    o.layout_text(text, 0, 0, points, segments);
    int x0 = 10000, y0 = 0, x1 = 0, y1 = 0;
    for (const QVector<QPoint> *v : {&points, &segments})
        for (const QPoint &p : *v) {
            x0 = qMin(x0, p.x());
            y0 = qMin(y0, p.y());
            x1 = qMax(x1, p.x());
            y1 = qMax(y1, p.y());
        }
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// Glyphs at the edges of the grid: only dots, only strokes, both, none,
// without advance, and a "?" for the characters it lacks.
QHash<qint32, char_symbol> edge_font()
{
    QHash<qint32, char_symbol> font;
    auto glyph = [&](qint32 code, qint8 width, QVector<char_line> strokes, QVector<char_point> dots) {
        char_symbol g;
        g.code = code;
        g.width = width;
        g.strokes = strokes;
        g.dots = dots;
        font.insert(code, g);
    };
    glyph('?', 5, {{-128, -128, 127, 127}}, {});
    glyph('a', 3, {}, {{-128, 127}, {127, -128}, {0, 0}});
    glyph('b', 20, {{5, -7, -3, 9}, {100, 2, -100, -2}}, {{60, 60}});
    glyph('c', 0, {{1, 1, 2, 2}}, {});
    glyph(' ', 4, {}, {});
    glyph('d', -6, {}, {{-1, 1}});
    glyph('e', 1, {{0, 0, 0, 0}}, {{3, -3}});
    return font;
}

// The current view set for a scope, the one before it given back.
struct current_view_scope {
    view_data *view = current_view_data;
    scene_data *scene = current_scene_data;
    explicit current_view_scope(view_data *v) { set_current_data(v, nullptr); }
    ~current_view_scope() { set_current_data(view, scene); }
};

QString random_text(QRandomGenerator &random, const QString &letters)
{
    QString text;
    const int n = int(random.bounded(12));
    for (int i = 0; i < n; ++i)
        text += letters.at(int(random.bounded(letters.size())));
    return text;
}

}  // namespace

class tst_text_layout : public QObject {
    Q_OBJECT

private slots:
    void extents_match_the_laid_out_points_data();
    void extents_match_the_laid_out_points();
};

void tst_text_layout::extents_match_the_laid_out_points_data()
{
    QTest::addColumn<bool>("shipped_font");
    QTest::addColumn<bool>("schematic");
    QTest::newRow("shipped font, sheet") << true << true;
    QTest::newRow("shipped font, board") << true << false;
    QTest::newRow("edge font, sheet") << false << true;
    QTest::newRow("edge font, board") << false << false;
}

void tst_text_layout::extents_match_the_laid_out_points()
{
    QFETCH(bool, shipped_font);
    QFETCH(bool, schematic);
    const QScopedValueRollback<QString> font_dir(vector_font_dir,
                                                 source_dir() + QStringLiteral("/Internal_Vector_Font"));
    const QScopedValueRollback<QHash<qint32, char_symbol>> font(vector_font);
    if (shipped_font)
        load_vector_font();
    else
        vector_font = edge_font();
    QVERIFY(!vector_font.isEmpty());
    view_data view;
    view.is_schematic = schematic;
    const current_view_scope current(&view);
    const QString letters =
        shipped_font ? QStringLiteral("AgWj.,|-_ 0q\u00e9\u4e2d~") : QStringLiteral("?abcde xyz\u00e9");
    const quint8 positions[] = {pos_left, pos_right, pos_top, pos_bottom, 'X'};
    QRandomGenerator random(7);
    object_data o(kind_text);
    for (int i = 0; i < 3000; ++i) {
        o.textheight = qint8(i % 7 == 0 ? int(random.bounded(256)) - 128 : 2 + int(random.bounded(99)));
        o.textposition = positions[random.bounded(5)];
        o.textmirror = quint8(random.bounded(2));
        o.italic = quint8(random.bounded(2));
        const QString text = random_text(random, letters);
        QCOMPARE(o.text_extents(text), plain_extents(o, text));
    }
    // A text long enough to reach the end of the layout's reach.
    o.textheight = 127;
    o.italic = 0;
    const QString long_text(20000, shipped_font ? QLatin1Char('W') : QLatin1Char('b'));
    for (const quint8 position : positions) {
        o.textposition = position;
        QCOMPARE(o.text_extents(long_text), plain_extents(o, long_text));
    }
    QCOMPARE(o.text_extents(QString()), QRect(QPoint(10000, 0), QPoint(0, 0)));
}

QTEST_MAIN(tst_text_layout)
#include "tst_text_layout.moc"
