// The shipped stroke font (Internal_Vector_Font/) and the converter that
// makes it from the Hershey data.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "design/font/glyph_file.h"
#include "support/test_support.h"
#include "tools/stroke_font_converter.h"

namespace {

// Checks the shipped glyph files on three levels: the folder holds exactly the expected names,
// each file has the form the writer gives it, and the shapes keep to fixed rows of the cell grid.
// Another test makes the font anew from the Hershey data and compares it with the files; it is
// skipped when the data is not installed. The last two try the converter's parser and folder
// writer on small data of their own. In the records y grows downward from the baseline at 0, so
// the top row is -14 and the lowest 5; the files hold y negated.
QString font_dir()
{
    return source_dir() + QStringLiteral("/Internal_Vector_Font");
}

bool have_hershey()
{
    return QFile::exists(default_hershey_dir() + QStringLiteral("/rowmans.jhf"))
           && QFile::exists(default_hershey_dir() + QStringLiteral("/greeks.jhf"));
}

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The highest row is the smallest y. A glyph without ink gives 100, which can't equal a row of the
// grid.
int top(const char_symbol &g)
{
    int y = 100;
    for (const char_line &s : g.strokes)
        y = std::min({y, int(s.y1), int(s.y2)});
    for (const char_point &d : g.dots)
        y = std::min(y, int(d.y));
    return y;
}

// The lowest row is the largest y, such as 5 for a full descender. A glyph without ink gives -100.
int bottom(const char_symbol &g)
{
    int y = -100;
    for (const char_line &s : g.strokes)
        y = std::max({y, int(s.y1), int(s.y2)});
    for (const char_point &d : g.dots)
        y = std::max(y, int(d.y));
    return y;
}

}  // namespace

class tst_stroke_font : public QObject {
    Q_OBJECT

private slots:
    void folder_holds_exactly_the_glyphs();
    void glyph_files_are_sound();
    void glyphs_sit_on_the_grid();
    void committed_font_matches_converter();
    void jhf_records();
    void writing_replaces_old_glyphs();
};

void tst_stroke_font::folder_holds_exactly_the_glyphs()
{
    QStringList expected;
    for (qint32 code : stroke_font_codes())
        expected.append(stroke_font_file_name(code));
    for (qint32 code : {0x20, 0x3F, 0x7E, 0xB0, 0xB1, 0xB5, 0x3A9, 0xA9, 0xAE, 0xB2, 0xB3, 0xC0, 0xFF})
        QVERIFY2(expected.contains(stroke_font_file_name(code)), qPrintable(QString::number(code, 16)));
    // 0x20 to 0x7E are 95 codes and 0xC0 to 0xFF are 64; the list above names eight codes outside
    // both runs. Adding a glyph to the font means changing this sum.
    QCOMPARE(expected.size(), 95 + 8 + 64);
    QCOMPARE(stroke_font_file_name(0xE9), QString("00E9.chr"));

    // Every entry of the folder is read as a glyph, hidden ones and folders
    // included in this check.
    QStringList present =
        QDir(font_dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // The compare depends on order, so the expected names are sorted to match the listing by name.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(present, expected);
}

void tst_stroke_font::glyph_files_are_sound()
{
    const QRegularExpression width_line("^[0-9]{1,2}$");
    const QRegularExpression element_line("^(-?[0-9]+);(-?[0-9]+);(-?[0-9]+);(-?[0-9]+)$");
    const QStringList names = QDir(font_dir()).entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        const QByteArray text = file_bytes(font_dir() + '/' + name);
        QVERIFY2(text.endsWith('\n') && !text.contains('\r'), qPrintable(name));
        // The final line end is cut off before the split, which would otherwise give an empty last
        // line that fails the element pattern.
        const QStringList lines = QString::fromUtf8(text.left(text.size() - 1)).split('\n');
        QVERIFY2(width_line.match(lines.first()).hasMatch(), qPrintable(name));
        const int width = lines.first().toInt();
        QVERIFY2(width >= 1 && width <= 20, qPrintable(name));
        bool strokes_started = false;
        for (int i = 1; i < lines.size(); ++i) {
            const QString where = QString("%1 line %2").arg(name).arg(i + 1);
            // No blank lines: each would read as a dot at the origin.
            const QRegularExpressionMatch m = element_line.match(lines.at(i));
            QVERIFY2(m.hasMatch(), qPrintable(where));
            const int x1 = m.captured(1).toInt(), y1 = m.captured(2).toInt();
            const int x2 = m.captured(3).toInt(), y2 = m.captured(4).toInt();
            for (int x : {x1, x2})
                QVERIFY2(x >= 0 && x <= 19, qPrintable(where));
            // These are file values, with y upward: -5 to 14 here is 5 to -14 in the records.
            for (int y : {y1, y2})
                QVERIFY2(y >= -5 && y <= 14, qPrintable(where));
            const bool is_dot = x1 == x2 && y1 == y2;
            // Dots come first; a stroke after them never has equal ends.
            QVERIFY2(!(is_dot && strokes_started), qPrintable(where));
            strokes_started = strokes_started || !is_dot;
        }
        // The file is exactly what the writer makes of what the reader reads.
        char_symbol g;
        // Catches what the patterns let through: a width of 08 matches, but is read as 8 and
        // written back as 8, so the texts would differ.
        QVERIFY(read_glyph_file(nullptr, font_dir() + '/' + name, g, 0));
        QCOMPARE(glyph_file_text(g), text);
    }
}

void tst_stroke_font::glyphs_sit_on_the_grid()
{
    QHash<qint32, char_symbol> font;
    for (qint32 code : stroke_font_codes()) {
        char_symbol g;
        QVERIFY(read_glyph_file(nullptr, font_dir() + '/' + stroke_font_file_name(code), g, 0));
        font.insert(code, g);
    }
    // The space has an advance and no ink; "?" stands in for missing characters.
    QVERIFY(font.value(' ').strokes.isEmpty() && font.value(' ').dots.isEmpty());
    QVERIFY(font.value(' ').width > 0);
    QVERIFY(!font.value('?').strokes.isEmpty());

    // Capitals and digits stand on the baseline row 0 and reach the top row.
    for (char c : QByteArray("ABEHMXZ0123456789")) {
        QCOMPARE(top(font.value(c)), -14);
        QCOMPARE(bottom(font.value(c)), 0);
    }
    // Small letters: x-height row -9, ascenders to the top, descenders to row 5.
    for (char c : QByteArray("acemnorsuvwxz"))
        QVERIFY2(top(font.value(c)) == -9 && bottom(font.value(c)) == 0, QByteArray(1, c).constData());
    for (char c : QByteArray("bdhkl"))
        QVERIFY2(top(font.value(c)) == -14 && bottom(font.value(c)) == 0, QByteArray(1, c).constData());
    for (char c : QByteArray("gpqy"))
        QVERIFY2(top(font.value(c)) == -9 && bottom(font.value(c)) == 5, QByteArray(1, c).constData());

    // Dots are written as dots.
    QCOMPARE(font.value('.').dots.size(), 1);
    QVERIFY(font.value('.').strokes.isEmpty());
    QCOMPARE(int(font.value('.').dots.first().y), 0);
    QCOMPARE(font.value(':').dots.size(), 2);
    // 0xE4, 0xF7 and 0xFF are ä, ÷ and ÿ; their dots, too, must be stored as dots and not as
    // strokes with equal ends.
    for (qint32 c : {qint32('i'), qint32('j'), qint32('!'), qint32('?'), qint32(';'), 0xE4, 0xF7, 0xFF})
        QVERIFY2(!font.value(c).dots.isEmpty(), qPrintable(QString::number(c, 16)));

    // Accented letters: the mark lies above the (lowered) capital or the
    // x-height, with a free row between; a cedilla hangs below the baseline.
    for (qint32 c = 0xC0; c <= 0xFF; ++c) {
        const char_symbol &g = font.value(c);
        QVERIFY(top(g) >= -14 && bottom(g) <= 5);
    }
    QCOMPARE(top(font.value(0xC9)), -14);  // É
    QCOMPARE(bottom(font.value(0xC9)), 0);
    QCOMPARE(top(font.value(0xE9)), -14);   // é
    QCOMPARE(bottom(font.value(0xC7)), 5);  // Ç
    QCOMPARE(top(font.value(0xC7)), -14);
    QCOMPARE(font.value(0xEF).dots.size(), 2);  // ï: the i's own dot replaced by the diaeresis
}

void tst_stroke_font::committed_font_matches_converter()
{
    if (!have_hershey())
        QSKIP("the Hershey data (Debian package hershey-fonts-data) is not installed");
    QString error;
    const QMap<qint32, char_symbol> made = make_stroke_font(default_hershey_dir(), &error);
    QVERIFY2(!made.isEmpty(), qPrintable(error));
    // A QMap gives its keys in ascending order, so stroke_font_codes has to list its codes in
    // ascending order as well.
    QCOMPARE(made.keys().toVector(), stroke_font_codes());
    for (auto it = made.cbegin(); it != made.cend(); ++it) {
        const QString path = font_dir() + '/' + stroke_font_file_name(it.key());
        char_symbol g;
        QVERIFY2(read_glyph_file(nullptr, path, g, 0), qPrintable(path));
        QVERIFY2(same_glyph(g, it.value()), qPrintable(path));
        // The code is checked apart from the shape, because reading a file does not set it in g.
        QCOMPARE(it.value().code, it.key());
    }
}

void tst_stroke_font::jhf_records()
{
    QVector<hershey_glyph> glyphs;
    QString error;
    // Two records; the second is wrapped over two lines and has a pen-up.
    const QByteArray data("  501  9I[RFJ[ RRFZ[ RMTWT\n"
                          "  699  1JZ\n"
                          "  505 12H[LFL[ RLFYF RLPTP RL\n"
                          "[Y[\n");
    // After the id and a count come that many letter pairs, each letter standing for its distance
    // from R. The first pair is left and right: I[ gives -9 and 9. RF is then the point (0, -12)
    // and J[ is (-8, 9). A space followed by R lifts the pen, so the next pair starts a new path.
    QVERIFY2(parse_jhf(data, glyphs, &error), qPrintable(error));
    QCOMPARE(glyphs.size(), 3);
    QCOMPARE(glyphs.at(0).id, 501);
    QCOMPARE(glyphs.at(0).left, -9);
    QCOMPARE(glyphs.at(0).right, 9);
    QCOMPARE(glyphs.at(0).paths,
             (QVector<QVector<QPoint>>{{{0, -12}, {-8, 9}}, {{0, -12}, {8, 9}}, {{-5, 2}, {5, 2}}}));
    // The count of 1 is used up by JZ, the left and right pair, so there is nothing to draw.
    QVERIFY(glyphs.at(1).paths.isEmpty());
    QCOMPARE(glyphs.at(2).paths.size(), 4);
    // The line break falls inside a pair: L ends one line and [ starts the next. Joined they give
    // (-6, 9), and Y[ gives (7, 9).
    QCOMPARE(glyphs.at(2).paths.last(), (QVector<QPoint>{{-6, 9}, {7, 9}}));

    // The count promises 9 pairs, but only I[, RF and J[ follow.
    QVERIFY(!parse_jhf("  501  9I[RFJ[\n", glyphs, &error));  // shorter than its count
    QVERIFY(!error.isEmpty());
    QVERIFY(!parse_jhf("  5x1  2I[RF\n", glyphs, &error));  // bad header
}

// Writing into a folder removes glyph files that are not in the new font, here FFFF.chr, but keeps
// files with another ending such as notes.txt.
void tst_stroke_font::writing_replaces_old_glyphs()
{
    QTemporaryDir dir;
    QFile stale(dir.filePath("FFFF.chr"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    QFile other(dir.filePath("notes.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    char_symbol a;
    a.code = 0x41;
    a.width = 12;
    a.strokes = {char_line{1, 0, 6, -14}};
    char_symbol e;
    e.code = 0xE9;
    e.width = 11;
    e.dots = {char_point{3, -12}};
    QString error;
    // The folder "font" does not exist yet, so the first call has to create it; the second writes
    // into the folder that holds the stale glyph.
    QVERIFY2(write_stroke_font({{0x41, a}, {0xE9, e}}, dir.filePath("font"), &error), qPrintable(error));
    QVERIFY2(write_stroke_font({{0x41, a}, {0xE9, e}}, dir.path(), &error), qPrintable(error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"0041.chr", "00E9.chr", "notes.txt"}));
    QCOMPARE(file_bytes(dir.filePath("00E9.chr")), QByteArray("11\n3;12;3;12\n"));
    // Read after the second write, so it also shows that the subfolder's glyphs were left alone.
    QCOMPARE(file_bytes(dir.filePath("font/0041.chr")), QByteArray("12\n1;0;6;14\n"));
}

QTEST_MAIN(tst_stroke_font)
#include "tst_stroke_font.moc"
