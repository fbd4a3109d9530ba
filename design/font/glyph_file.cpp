/*
 * Converts glyphs between their in-memory form and their text file form, and tells the user in a
 * warning box when that fails. All reading ends in parse_stream, which takes whatever it is given;
 * the strict path through open_glyph_file first puts the text to glyph_text_problem, so that a
 * refused file does not reach the caller's glyph. Writing goes the other way: the whole text is
 * built in memory, then handed to a temporary file that replaces the target. No state is kept
 * between calls.
 */
#include "design/font/glyph_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>
#include <QVector>

#include "design/stored/file_commit.h"
#include "design/stored/file_open_check.h"

namespace {

void warn(QWidget *parent, const char *text, const QString &path, const QString &reason)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside a path is shown as it
    // stands instead of being replaced by the reason.
    QMessageBox::warning(parent, QStringLiteral("Ardvin"),
                         QCoreApplication::translate("glyph_file", text).arg(QDir::toNativeSeparators(path), reason),
                         QMessageBox::Ok);
}

void parse_stream(QTextStream &in, char_symbol &glyph)
{
    glyph.strokes.clear();
    glyph.dots.clear();
    in.setCodec("UTF-8");
    const QString first = in.readLine();
    // Only the first two characters count, so the value lies between -9 and 99 and fits a qint8.
    glyph.width = static_cast<qint8>(first.left(2).toInt());
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QVector<QStringRef> fields = line.splitRef(QLatin1Char(';'));
        // The y values are negated in 64 bits: a field may hold the smallest int.
        qint64 v[4];
        // A missing field counts as 0 and a fifth one is ignored, so an empty line becomes a dot
        // at (0, 0).
        for (int i = 0; i < 4; ++i)
            v[i] = i < fields.size() ? fields.at(i).toInt() : 0;
        const qint64 x1 = v[0], y1 = -v[1], x2 = v[2], y2 = -v[3];
        // Equal ends make a dot: "3;5;3;5" gives the dot (3, -5), while "3;5;7;5" gives a stroke
        // from (3, -5) to (7, -5). The full values are compared, before the narrowing to qint8.
        if (x1 == x2 && y1 == y2) {
            char_point dot;
            dot.x = static_cast<qint8>(x1);
            dot.y = static_cast<qint8>(y1);
            glyph.dots.append(dot);
        } else {
            char_line stroke;
            stroke.x1 = static_cast<qint8>(x1);
            stroke.y1 = static_cast<qint8>(y1);
            stroke.x2 = static_cast<qint8>(x2);
            stroke.y2 = static_cast<qint8>(y2);
            glyph.strokes.append(stroke);
        }
    }
}

}  // namespace

void parse_glyph_text(const QByteArray &text, char_symbol &glyph)
{
    QTextStream in(text, QIODevice::ReadOnly);
    parse_stream(in, glyph);
}

bool read_glyph_file(QWidget *parent, const QString &path, char_symbol &glyph, quint8 show_errors)
{
    QFile file(path);
    QString reason;
    if (!open_regular_file(file, glyph_file_size_limit, reason)) {
        if (show_errors)
            warn(parent, "Cannot open file %1:\n%2.", path, reason);
        return false;
    }
    QTextStream in(&file);
    parse_stream(in, glyph);
    return true;
}

namespace {

// A whole number of at most a few digits, optionally signed; value set.
bool whole_number(const QString &field, int &value)
{
    // Trimming also drops the "\r" that splitting at "\n" leaves at the end of a line.
    const QString t = field.trimmed();
    if (t.isEmpty() || t.size() > 6)
        return false;
    bool ok = false;
    value = t.toInt(&ok);
    return ok;
}

}  // namespace

QString glyph_text_problem(const QByteArray &text)
{
    const auto tr = [](const char *s) { return QCoreApplication::translate("glyph_file", s); };
    // NUL is valid UTF-8, so the decoder below would not report it.
    if (text.contains('\0'))
        return tr("it holds binary data");
    QTextCodec::ConverterState state;
    const QString decoded = QTextCodec::codecForName("UTF-8")->toUnicode(text.constData(), text.size(), &state);
    if (state.invalidChars > 0)
        return tr("it is not UTF-8 text");
    QStringList lines = decoded.split(QLatin1Char('\n'));
    // The final "\n" yields one empty piece that is no line: "8\n" splits into "8" and "". Empty
    // text stays a single empty line and fails the width check.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    int value = 0;
    if (lines.isEmpty() || !whole_number(lines.first(), value))
        return tr("the first line is not the width");
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char(';'));
        bool ok = fields.size() == 4;
        for (int f = 0; ok && f < 4; ++f)
            ok = whole_number(fields.at(f), value) && value >= -128 && value <= 127;
        if (!ok)
            return tr("line %1 is not four numbers separated by \";\"").arg(i + 1);
    }
    return QString();
}

bool open_glyph_file(QWidget *parent, const QString &path, char_symbol &glyph)
{
    QFile file(path);
    QString reason;
    if (!open_regular_file(file, glyph_file_size_limit, reason)) {
        warn(parent, "Cannot open file %1:\n%2.", path, reason);
        return false;
    }
    const QByteArray text = file.readAll();
    // After a failed read readAll() returns just the bytes it got, and text cut at a line end
    // could still pass the check below.
    if (file.error() != QFileDevice::NoError) {
        warn(parent, "Cannot open file %1:\n%2.", path, file.errorString());
        return false;
    }
    const QString problem = glyph_text_problem(text);
    if (!problem.isEmpty()) {
        warn(parent, "File %1 is not a glyph file:\n%2.", path, problem);
        return false;
    }
    // The bytes parsed are the very ones checked; the file is not read a second time.
    parse_glyph_text(text, glyph);
    return true;
}

QByteArray glyph_file_text(const char_symbol &glyph)
{
    QByteArray text;
    QTextStream out(&text, QIODevice::WriteOnly);
    out.setCodec("UTF-8");
    out << int(glyph.width) << '\n';
    // A dot is written with its point as both ends, which is how parse_stream knows it again.
    for (const char_point &d : glyph.dots)
        out << int(d.x) << ';' << -int(d.y) << ';' << int(d.x) << ';' << -int(d.y) << '\n';
    for (const char_line &s : glyph.strokes)
        out << int(s.x1) << ';' << -int(s.y1) << ';' << int(s.x2) << ';' << -int(s.y2) << '\n';
    // The stream buffers its output, so text is complete only after the flush.
    out.flush();
    return text;
}

bool write_glyph_file(QWidget *parent, const QString &path, const char_symbol &glyph)
{
    const QByteArray text = glyph_file_text(glyph);
    QString reason;
    if (!writable_target(path, reason)) {
        warn(parent, "Cannot write file %1:\n%2.", path, reason);
        return false;
    }

    // Everything goes to a temporary file first; the old file is replaced only
    // once the whole glyph is written, so a full disk leaves it intact.
    replacing_file file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        warn(parent, "Cannot write file %1:\n%2.", path, file.errorString());
        return false;
    }
    if (!write_and_commit_file(file, text, reason)) {
        warn(parent, "Cannot write file %1:\n%2.", path, reason);
        return false;
    }
    return true;
}
