/*
 * Turns the Hershey Simplex records into the stroke font's glyphs and writes them out, one file
 * per character. parse_jhf splits the text into glyphs of pen paths; make_stroke_font takes shapes
 * from them or from points given here, fits each to the grid with to_grid, and passes the results
 * through finished. Accents join after the grid step, on the fitted base letter. The points are in
 * Hershey units with y growing downward, capitals reaching from -12 to the baseline at 9.
 * write_stroke_font stores the finished map and then clears old glyph files from the folder, so it
 * needs a complete font.
 */
#include "tools/stroke_font_converter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QRectF>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "design/font/glyph_file.h"
#include "tools/stroke_font_grid.h"

using namespace font_grid;

namespace {

struct hershey_fonts {
    QVector<hershey_glyph> roman;  // rowmans.jhf, ASCII 32 to 127 in order
    QVector<hershey_glyph> greek;  // greeks.jhf

    // The pointer leads into the vector and holds as long as that is not changed. 'A', code 65, is
    // at index 33; a code outside the set gives nullptr.
    const hershey_glyph *ascii(int code) const
    {
        const int i = code - 32;
        return i >= 0 && i < roman.size() ? &roman.at(i) : nullptr;
    }
    const hershey_glyph *by_id(const QVector<hershey_glyph> &set, int id) const
    {
        for (const hershey_glyph &g : set)
            if (g.id == id)
                return &g;
        return nullptr;
    }
};

shape letter(const hershey_fonts &f, char c)
{
    // Dereferences without a test: c has to be in 32 to 126, which make_stroke_font secures by
    // counting the Roman glyphs before it builds a shape.
    return from_hershey(*f.ascii(c));
}

// Glyphs that the Hershey set lacks or draws in another sense: the caret
// and the grave accent (an arrow and an opening quote there), and the
// Latin-1 signs and letters that are not a base letter with a mark.
shape caret()
{
    shape s;
    s.left = -8;
    s.right = 8;
    add_path(s, {{-5, -6}, {0, -12}, {5, -6}});
    return s;
}

shape backtick()
{
    shape s;
    s.left = -5;
    s.right = 5;
    add_path(s, {{-2, -12}, {2, -7}});
    return s;
}

// Square brackets and braces drawn with one line (Hershey doubles them).
shape bracket(bool opening)
{
    shape s;
    s.left = -7;
    s.right = 7;
    // The closing bracket is the mirror image: the stem moves from -3 to 3 and the ends from 4 to
    // -4.
    const double x = opening ? -3 : 3, end = opening ? 4 : -4;
    add_path(s, {{end, -16}, {x, -16}, {x, 16}, {end, 16}});
    return s;
}

shape brace(bool opening)
{
    shape s;
    s.left = -7;
    s.right = 7;
    const double m = opening ? 1 : -1;
    add_path(s, {{3 * m, -16},
                 {1 * m, -15},
                 {0, -13},
                 {0, -3},
                 {-1 * m, -1},
                 {-3 * m, 0},
                 {-1 * m, 1},
                 {0, 3},
                 {0, 13},
                 {1 * m, 15},
                 {3 * m, 16}});
    return s;
}

// The at sign without the second line that thickens Hershey's bowl and stem.
shape at_sign(const hershey_fonts &f)
{
    shape s = letter(f, '@');
    // The paths are picked by position, so this holds for a four-path sign; with another count the
    // letter stays as it is. The higher index goes first, because removing path 1 would move path
    // 3 to index 2.
    if (s.paths.size() == 4) {
        s.paths.removeAt(3);
        s.paths.removeAt(1);
    }
    return s;
}

// An upright micro sign: u with a descender on its left stem.
shape micro_sign(const hershey_fonts &f)
{
    shape s = letter(f, 'u');
    add_path(s, {{-5, -5}, {-5, 16}});
    return s;
}

shape plus_minus()
{
    shape s;
    s.left = -12;
    s.right = 12;
    add_path(s, {{0, -11}, {0, 4}});
    add_path(s, {{-8, -4}, {8, -4}});
    add_path(s, {{-8, 9}, {8, 9}});
    return s;
}

shape times_sign()
{
    shape s;
    s.left = -11;
    s.right = 11;
    add_path(s, {{-6, -6}, {6, 6}});
    add_path(s, {{6, -6}, {-6, 6}});
    return s;
}

shape division_sign()
{
    shape s;
    s.left = -13;
    s.right = 13;
    add_path(s, {{-9, 0}, {9, 0}});
    add_path(s, {{0, -6}});
    add_path(s, {{0, 6}});
    return s;
}

// A letter in a circle: copyright and registered signs.
shape circled(const hershey_fonts &f, char c)
{
    shape s;
    s.left = -14;
    s.right = 14;
    // The centre is midway between cap line and baseline, (-12 + 9) / 2 = -1.5, and the radius
    // half their distance, so the ring is as tall as a capital.
    s.paths.append(circle(0, -1.5, 10.5, 24));
    shape inner = letter(f, c);
    const QRectF r = ink_rect(inner);
    // Scaling about the ink's own centre leaves that centre in place, so r still gives the right
    // shift into the middle of the ring.
    inner = scaled(inner, 0.5, 0.5, r.center().x(), r.center().y());
    append_paths(s, translated(inner, -r.center().x(), -1.5 - r.center().y()));
    return s;
}

// A digit at six tenths of its size, its top on the cap line.
shape superscript(const hershey_fonts &f, char c)
{
    // With y = -12 as the fixed line, the baseline at 9 moves up to -12 + 21 * 0.6 = 0.6.
    return scaled(letter(f, c), 0.6, 0.6, 0, -12);
}

shape ae_capital()
{
    shape s;
    s.left = -10;
    s.right = 15;
    add_path(s, {{2, -12}, {-8, 9}});
    // The bar starts on the slanted stroke: at y = 2 that has gone 14 of its 21 units down, so x =
    // 2 - 10 * 14 / 21, about -4.7.
    add_path(s, {{-4.7, 2}, {2, 2}});
    add_path(s, {{2, -12}, {2, 9}});
    add_path(s, {{2, -12}, {13, -12}});
    add_path(s, {{2, -2}, {10, -2}});
    add_path(s, {{2, 9}, {13, 9}});
    return s;
}

shape ae_small(const hershey_fonts &f)
{
    shape s = letter(f, 'a');
    const shape e = translated(letter(f, 'e'), 11, 0);
    append_paths(s, e);
    // The cell has to end where the shifted e ends, not where the a did.
    s.right = e.right;
    return s;
}

shape eth_capital(const hershey_fonts &f)
{
    shape s = letter(f, 'D');
    add_path(s, {{-10, -2}, {-3, -2}});
    return s;
}

shape eth_small(const hershey_fonts &f)
{
    shape s;
    s.left = -9;
    s.right = 10;
    const shape o = letter(f, 'o');
    append_paths(s, o);
    add_path(s, {{7, 2}, {7, -3}, {6, -7}, {4, -10}, {1, -12}, {-2, -13}});
    add_path(s, {{-2, -7}, {6, -12}});
    return s;
}

shape slashed(const hershey_fonts &f, char c)
{
    shape s = letter(f, c);
    if (c == 'O')
        add_path(s, {{-9, 10}, {9, -12}});
    else
        add_path(s, {{-7, 10}, {8, -6}});
    return s;
}

shape thorn_capital(const hershey_fonts &f)
{
    const shape p = letter(f, 'P');
    shape s;
    s.left = p.left;
    s.right = p.right;
    add_path(s, {{-7, -12}, {-7, 9}});
    // The bowl of P, lowered by 5 units.
    for (int i = 1; i < p.paths.size(); ++i) {
        // The loop starts at 1 because path 0 is taken to be the stem of P, which the longer stem
        // above replaces. Adding to y lowers a point: -12 becomes -7.
        QVector<QPointF> bowl = p.paths.at(i);
        for (QPointF &q : bowl)
            q.ry() += 5;
        s.paths.append(bowl);
    }
    return s;
}

shape thorn_small(const hershey_fonts &f)
{
    shape s = letter(f, 'p');
    // The first path is taken to be the stem of p; the new one also rises to the cap line.
    s.paths.first() = {{-6, -12}, {-6, 16}};
    return s;
}

shape sharp_s()
{
    shape s;
    s.left = -9;
    s.right = 9;
    add_path(s, {{-6, 9},
                 {-6, -6},
                 {-5, -10},
                 {-3, -12},
                 {0, -12},
                 {2, -11},
                 {3, -9},
                 {3, -7},
                 {1, -5},
                 {-1, -4},
                 {2, -3},
                 {4, -1},
                 {5, 2},
                 {5, 5},
                 {4, 7},
                 {2, 9},
                 {-1, 9}});
    return s;
}

struct accented {
    qint32 code;
    char base;
    mark_kind mark;
};

// These 53 codes and the eleven that make_stroke_font inserts one by one fill 0xC0 to 0xFF without
// a gap.
const accented accented_letters[] = {
    {0xC0, 'A', grave},      {0xC1, 'A', acute},      {0xC2, 'A', circumflex}, {0xC3, 'A', tilde},
    {0xC4, 'A', diaeresis},  {0xC5, 'A', ring},       {0xC7, 'C', cedilla},    {0xC8, 'E', grave},
    {0xC9, 'E', acute},      {0xCA, 'E', circumflex}, {0xCB, 'E', diaeresis},  {0xCC, 'I', grave},
    {0xCD, 'I', acute},      {0xCE, 'I', circumflex}, {0xCF, 'I', diaeresis},  {0xD1, 'N', tilde},
    {0xD2, 'O', grave},      {0xD3, 'O', acute},      {0xD4, 'O', circumflex}, {0xD5, 'O', tilde},
    {0xD6, 'O', diaeresis},  {0xD9, 'U', grave},      {0xDA, 'U', acute},      {0xDB, 'U', circumflex},
    {0xDC, 'U', diaeresis},  {0xDD, 'Y', acute},      {0xE0, 'a', grave},      {0xE1, 'a', acute},
    {0xE2, 'a', circumflex}, {0xE3, 'a', tilde},      {0xE4, 'a', diaeresis},  {0xE5, 'a', ring},
    {0xE7, 'c', cedilla},    {0xE8, 'e', grave},      {0xE9, 'e', acute},      {0xEA, 'e', circumflex},
    {0xEB, 'e', diaeresis},  {0xEC, 'i', grave},      {0xED, 'i', acute},      {0xEE, 'i', circumflex},
    {0xEF, 'i', diaeresis},  {0xF1, 'n', tilde},      {0xF2, 'o', grave},      {0xF3, 'o', acute},
    {0xF4, 'o', circumflex}, {0xF5, 'o', tilde},      {0xF6, 'o', diaeresis},  {0xF9, 'u', grave},
    {0xFA, 'u', acute},      {0xFB, 'u', circumflex}, {0xFC, 'u', diaeresis},  {0xFD, 'y', acute},
    {0xFF, 'y', diaeresis},
};

grid_glyph accented_glyph(const hershey_fonts &f, const accented &a)
{
    const bool capital = a.base >= 'A' && a.base <= 'Z';
    double height = 1.0;
    // A mark above a capital needs room, so the letter is fitted with another height factor, the
    // ring having its own. A cedilla hangs below and leaves the factor at 1.
    if (capital && a.mark != cedilla)
        height = a.mark == ring ? capital_ring_height : capital_height;
    grid_glyph g = to_grid(letter(f, a.base), height);
    // The dot has to go before the mark is set, or an accented i would carry both.
    if (a.base == 'i')
        g = without_dots(g);
    add_mark(g, a.mark, capital, ink_centre(g));
    return g;
}

bool read_jhf(const QString &path, QVector<hershey_glyph> &glyphs, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QString why;
    // After a failure glyphs still holds the records read before the bad one.
    if (!parse_jhf(file.readAll(), glyphs, &why)) {
        *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return true;
}

}  // namespace

bool parse_jhf(const QByteArray &data, QVector<hershey_glyph> &glyphs, QString *error)
{
    glyphs.clear();
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray record = lines.at(i);
        if (record.endsWith('\r'))
            record.chop(1);
        if (record.trimmed().isEmpty())
            continue;
        bool ok_id = false, ok_count = false;
        const int id = record.left(5).trimmed().toInt(&ok_id);
        // The count includes the pair with the left and right bounds, so 1 is a glyph without
        // strokes, such as a space. A count of 9 means 8 + 18 = 26 characters.
        const int pairs = record.mid(5, 3).trimmed().toInt(&ok_count);
        if (!ok_id || !ok_count || pairs < 1) {
            *error = QStringLiteral("line %1: bad record header").arg(i + 1);
            return false;
        }
        const int length = 8 + 2 * pairs;
        // A long record may be wrapped over several lines. Advancing i here keeps the outer loop
        // from reading a continuation as a new header.
        while (record.size() < length && i + 1 < lines.size()) {
            QByteArray more = lines.at(++i);
            if (more.endsWith('\r'))
                more.chop(1);
            record += more;
        }
        if (record.size() < length) {
            *error = QStringLiteral("line %1: record shorter than its pair count").arg(i + 1);
            return false;
        }
        hershey_glyph g;
        g.id = id;
        // Coordinates are letters counted from 'R': 'J' is -8 and 'Z' is 8.
        g.left = record.at(8) - 'R';
        g.right = record.at(9) - 'R';
        QVector<QPoint> path;
        for (int k = 1; k < pairs; ++k) {
            const char a = record.at(8 + 2 * k), b = record.at(9 + 2 * k);
            // A space followed by R lifts the pen. This test has to come before the range check,
            // which would let the pair pass as the point (-50, 0).
            if (a == ' ' && b == 'R') {
                if (!path.isEmpty())
                    g.paths.append(path);
                path.clear();
                continue;
            }
            if (a < ' ' || b < ' ' || a > '~' || b > '~') {
                *error = QStringLiteral("line %1: bad coordinate").arg(i + 1);
                return false;
            }
            path.append(QPoint(a - 'R', b - 'R'));
        }
        // No pen lift follows the last path, so it is added here.
        if (!path.isEmpty())
            g.paths.append(path);
        glyphs.append(g);
    }
    return true;
}

// The same 167 codes that make_stroke_font fills, which does not read this list: a new character
// has to go into both.
QVector<qint32> stroke_font_codes()
{
    QVector<qint32> codes;
    for (qint32 c = 0x20; c <= 0x7E; ++c)
        codes.append(c);
    codes << 0xA9 << 0xAE << 0xB0 << 0xB1 << 0xB2 << 0xB3 << 0xB5;
    for (qint32 c = 0xC0; c <= 0xFF; ++c)
        codes.append(c);
    codes << 0x3A9;
    return codes;
}

QMap<qint32, char_symbol> make_stroke_font(const QString &hershey_dir, QString *error)
{
    QString why;
    hershey_fonts f;
    if (!read_jhf(hershey_dir + QStringLiteral("/rowmans.jhf"), f.roman, &why)
        || !read_jhf(hershey_dir + QStringLiteral("/greeks.jhf"), f.greek, &why)) {
        if (error)
            *error = why;
        return {};
    }
    const hershey_glyph *degree = f.by_id(f.roman, 718);
    const hershey_glyph *omega = f.by_id(f.greek, 550);
    // 95 glyphs cover codes 32 to 126, so the lookups by character below cannot give nullptr.
    if (f.roman.size() < 95 || !degree || !omega) {
        if (error)
            *error = QStringLiteral("%1: the Roman or Greek Simplex set is incomplete").arg(hershey_dir);
        return {};
    }

    QMap<qint32, grid_glyph> grid;
    for (qint32 c = 0x20; c <= 0x7E; ++c)
        grid.insert(c, to_grid(from_hershey(*f.ascii(c))));
    // insert replaces an existing value, so these seven have to come after the loop that fills in
    // the Hershey forms.
    grid.insert('^', to_grid(caret()));
    grid.insert('`', to_grid(backtick()));
    grid.insert('[', to_grid(bracket(true)));
    grid.insert(']', to_grid(bracket(false)));
    grid.insert('{', to_grid(brace(true)));
    grid.insert('}', to_grid(brace(false)));
    grid.insert('@', to_grid(at_sign(f)));
    grid.insert(0xA9, to_grid(circled(f, 'C')));
    grid.insert(0xAE, to_grid(circled(f, 'R')));
    grid.insert(0xB0, to_grid(from_hershey(*degree)));
    grid.insert(0xB1, to_grid(plus_minus()));
    grid.insert(0xB2, to_grid(superscript(f, '2')));
    grid.insert(0xB3, to_grid(superscript(f, '3')));
    grid.insert(0xB5, to_grid(micro_sign(f)));
    grid.insert(0x3A9, to_grid(from_hershey(*omega)));
    for (const accented &a : accented_letters)
        grid.insert(a.code, accented_glyph(f, a));
    grid.insert(0xC6, to_grid(ae_capital()));
    grid.insert(0xD0, to_grid(eth_capital(f)));
    grid.insert(0xD7, to_grid(times_sign()));
    grid.insert(0xD8, to_grid(slashed(f, 'O')));
    grid.insert(0xDE, to_grid(thorn_capital(f)));
    grid.insert(0xDF, to_grid(sharp_s()));
    grid.insert(0xE6, to_grid(ae_small(f)));
    grid.insert(0xF0, to_grid(eth_small(f)));
    grid.insert(0xF7, to_grid(division_sign()));
    grid.insert(0xF8, to_grid(slashed(f, 'o')));
    grid.insert(0xFE, to_grid(thorn_small(f)));

    QMap<qint32, char_symbol> font;
    for (auto it = grid.cbegin(); it != grid.cend(); ++it)
        font.insert(it.key(), finished(it.value(), it.key()));
    return font;
}

QString stroke_font_file_name(qint32 code)
{
    // Upper case is applied before the suffix is added: 0xE9 gives 00E9.chr.
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper() + QStringLiteral(".chr");
}

bool write_stroke_font(const QMap<qint32, char_symbol> &font, const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make the folder %1").arg(folder);
        return false;
    }
    QStringList written;
    for (auto it = font.cbegin(); it != font.cend(); ++it) {
        const QString name = stroke_font_file_name(it.key());
        // QSaveFile replaces the target at commit, so a failed write leaves that character's
        // former file whole. Files committed before it stay replaced.
        QSaveFile file(folder + QLatin1Char('/') + name);
        const QByteArray text = glyph_file_text(it.value());
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() || !file.commit()) {
            *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        written.append(name);
    }
    // Reached once the whole font is written. Any other .chr file in the folder is removed, so an
    // empty font would clear them all.
    const QStringList old = QDir(folder).entryList({QStringLiteral("*.chr")}, QDir::Files);
    for (const QString &name : old)
        if (!written.contains(name) && !QFile::remove(folder + QLatin1Char('/') + name)) {
            *error = QStringLiteral("cannot remove %1/%2").arg(folder, name);
            return false;
        }
    return true;
}

QString default_hershey_dir()
{
    return QStringLiteral("/usr/share/hershey-fonts");
}
