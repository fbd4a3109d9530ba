// The XML editor on a project's text (built in: a 5 MB text): opening it
// (reading, setting its first lines, colouring the lines in view), the rest
// of its lines added from the event loop, scrolling through it page by page
// with a paint of each page (200 steps, each one a run), typing in its middle
// (100 keystrokes with their paints, each one a run: one keystroke recolours
// its line only) and saving it. Then the texts at the editor's bounds and
// just past them (--cases=A,B picks some; --text=COUNTxBYTES,... gives one
// of runs of lines of so many bytes, line feed included), each once through
// every step a user takes: open until painted, editable (the rest of its
// lines added from the event loop), a keystroke at the end of its longest
// line with its paint, and a save; each step's processor time in a note
// (--files=A,B,... takes stored files of one's own through the same steps).
// Run one case a process for its peak memory.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "bench_support.h"

#include "design/stored/stored_file.h"
#include "design/stored/xml_writer_deflate.h"
#include "dialogs/dialog_common.h"
#include "editors/win_xml_editor.h"
#include "editors/win_xml_editor_layout.h"
#include "editors/xml_editor_bounds.h"
#include "editors/xml_editor_weight.h"

namespace {

// A project text of about target_bytes, or of at least target_lines lines.
QByteArray project_text(int target_bytes, int target_lines = 0)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                      "<ardvinproject version=\"1.4.5\">\n<document type=\"2\" name=\"Board 1\">\n";
    int lines = 4;
    // The tail's two lines and the empty line after its line feed.
    const int tail_lines = 3;
    for (int i = 0; target_lines ? lines + 3 + tail_lines <= target_lines : text.size() < target_bytes; ++i) {
        lines += i % 20 == 0 ? 3 : 2;
        text += "  <node number=\"" + QByteArray::number(i) + "\" x=\"" + QByteArray::number(i * 10) + "\" y=\""
                + QByteArray::number(i % 977 * 25) + "\"/>\n";
        text += "  <object type=\"wire\" layer=\"3\" width=\"1000\" node1=\"" + QByteArray::number(i) + "\" node2=\""
                + QByteArray::number(i + 1) + "\" text=\"net " + QByteArray::number(i % 50) + "\"/>\n";
        if (i % 20 == 0)
            text += "  <footprint ident=\"R" + QByteArray::number(i) + "\" value=\"10k\" path=\"a_b/c.pff\"/>\n";
    }
    for (; lines + tail_lines < target_lines; ++lines)
        text += "  <node number=\"0\" x=\"0\" y=\"0\"/>\n";
    text += "</document>\n</ardvinproject>\n";
    return text;
}

double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The event loop until the editor holds the whole text: each turn a run.
QVector<double> add_the_rest(const win_xml_editor &editor)
{
    QVector<double> turns;
    while (!editor.text_complete()) {
        QElapsedTimer turn;
        turn.start();
        QApplication::processEvents();
        turns << ms(turn);
    }
    return turns;
}

// Answers every message box, printing its text: the question before a
// text the reader would refuse is written with Yes (the save is measured
// whole), every other box with OK.
void answer_boxes()
{
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        std::fprintf(stderr, "box: %s\n", box->text().toUtf8().constData());
        box->done(box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    }
}

// Processor time of the process, in milliseconds.
double processor_ms()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// A text of the bound cases: runs of comment lines, each run of count lines
// of line_bytes bytes (line feed included) inside the root.
struct line_run {
    qint64 count;
    qint64 line_bytes;
    // Letters and digits drawn at random, which compress as a real file's
    // values do; otherwise one letter over and over.
    bool varied = false;
    // Else this text over and over in the value of an attribute (where the
    // colours make it slower to lay out than in a comment), as often as a
    // line_bytes weight lets it (xml_editor_weight, line feed included).
    QString pattern = QString();
};

// The line of the pattern repeated as often as the weight lets it, with
// its line feed.
QByteArray heavy_line(const QString &pattern, qint64 weight)
{
    const QString open = QStringLiteral("<text text=\""), close = QStringLiteral("\"/>");
    const auto weighs = [&](qint64 repeats) {
        const QString line = open + pattern.repeated(int(repeats)) + close;
        return line.toUtf8().size() + 1 + xml_editor_weight::extra_of(line);
    };
    qint64 low = 0, high = 1;
    while (weighs(high) <= weight)
        high *= 2;
    while (high - low > 1) {
        const qint64 middle = (low + high) / 2;
        (weighs(middle) <= weight ? low : high) = middle;
    }
    return (open + pattern.repeated(int(low)) + close).toUtf8() + '\n';
}

const QByteArray case_head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                             "<ardvinproject version=\"1.4.5\">\n"
                             "<document name=\"S\" type=\"sch\" pagewidth=\"297000\" pageheight=\"210000\">\n";
const QByteArray case_tail = "</document>\n</ardvinproject>\n";

struct bound_case {
    const char *name;
    QVector<line_run> runs;
    bool refused;  // the editor refuses it with its box
    // Then these runs, so many times (0: as often as the size bound lets;
    // never more).
    QVector<line_run> repeated = {};
    int repeats = 0;
};

qint64 run_bytes(const QVector<line_run> &runs)
{
    qint64 bytes = 0;
    for (const line_run &run : runs)
        bytes += run.count * run.line_bytes;
    return bytes;
}

QVector<bound_case> bound_cases()
{
    const qint64 size = win_xml_editor::text_size_limit;
    const qint64 line = win_xml_editor::line_size_limit;
    const qint64 lines = win_xml_editor::line_count_limit;
    const qint64 view = xml_editor_bounds::view_size, view_lines = xml_editor_bounds::view_lines;
    // The head and the tail of the project: its lines (the empty one after
    // the last line feed included) and its bytes.
    const qint64 frame_lines = case_head.count('\n') + case_tail.count('\n') + 1;
    const qint64 frame_bytes = case_head.size() + case_tail.size();
    const qint64 kib = 1024, mib = 1024 * kib;
    // As few lines as the size lets the bound of lines hold.
    const qint64 short_line =
        std::max<qint64>(16, (size - frame_bytes + lines - frame_lines - 1) / (lines - frame_lines));
    // Two long lines in every view, empty lines between: each view as full
    // as the bounds let it be.
    const qint64 between = view_lines - 2;
    const qint64 half = std::min(line + 1, (view - between) / 2);
    const QVector<line_run> views = {{1, half}, {between, 1}};
    const qint64 in_view = std::max<qint64>(1, view / view_lines);
    return {
        {"lines_at_the_bound", {{lines - frame_lines, 40}}, false},
        {"200000_short_lines", {{std::min(200000 - frame_lines, lines - frame_lines), 40}}, false},
        {"line_at_the_bound", {{1, line + 1}}, false},
        {"line_of_1_mib", {{1, mib}}, line + 1 < mib},
        {"size_at_the_bound_views_at_the_bound", {}, false, views},
        {"size_at_the_bound_lines_of_a_view", {{(size - frame_bytes) / in_view, in_view}}, false},
        {"size_at_the_bound_short_lines", {{(size - frame_bytes) / short_line, short_line}}, false},
        {"size_at_the_bound_varied_lines", {{(size - frame_bytes) / short_line, short_line, true}}, false},
        {"lines_then_long_lines", {{std::min<qint64>(25000, lines / 2), 64}}, false, views, 20},
        // Lines of the characters slow to lay out, as heavy as a line may
        // be, and views of them (after a value of plain text as long as a
        // line may be): marks on every letter, in runs of a
        // thousand and of 4,096 (as many as the toolkit shapes together),
        // tabs, a change of direction or of script at every character, line
        // separators, an override of the direction before every two letters.
        {"value_at_the_bound", {{1, line + 1, false, QStringLiteral("a")}}, false},
        {"marks_at_the_bound", {{1, line + 1, false, QStringLiteral("a\u0301")}}, false},
        {"runs_of_1000_marks_at_the_bound",
         {{1, line + 1, false, QStringLiteral("a") + QString(1000, QChar(0x301))}},
         false},
        {"runs_of_4096_marks_at_the_bound",
         {{1, line + 1, false, QStringLiteral("a") + QString(4096, QChar(0x301))}},
         false},
        {"tabs_at_the_bound", {{1, line + 1, false, QStringLiteral("\t")}}, false},
        {"directions_at_the_bound", {{1, line + 1, false, QStringLiteral("a\u05d0")}}, false},
        {"scripts_at_the_bound", {{1, line + 1, false, QStringLiteral("a\u03b1")}}, false},
        {"line_separators_at_the_bound", {{1, line + 1, false, QStringLiteral("a\u2028")}}, false},
        {"overrides_at_the_bound", {{1, line + 1, false, QStringLiteral("\u202e\u05d0\u0627")}}, false},
        {"views_of_marks_at_the_bound", {}, false, {{1, half, false, QStringLiteral("a\u0301")}, {between, 1}}},
        {"views_of_directions_at_the_bound", {}, false, {{1, half, false, QStringLiteral("a\u05d0")}, {between, 1}}},
        {"lines_of_256_kib", {{508, 256 * kib}}, 256 * kib * 2 > view},
        {"lines_of_3_mib", {{45, 3 * mib}}, 3 * mib > line + 1},
        {"one_line_over_the_line_bound", {{1, line + 2}}, true},
        {"one_line_over_the_line_count", {{lines - frame_lines + 1, 1}}, true},
        {"one_view_over_the_bound", {{1, half}, {between, 1}, {1, half + 1}}, true},
        {"one_byte_over_the_size",
         {{(size - frame_bytes) / (64 * kib), 64 * kib}, {1, (size - frame_bytes) % (64 * kib) + 1}},
         true},
    };
}

// The runs of the case's text in order.
QVector<line_run> all_runs(const bound_case &each)
{
    QVector<line_run> runs = each.runs;
    if (each.repeated.isEmpty())
        return runs;
    const qint64 pattern = run_bytes(each.repeated);
    const qint64 room = win_xml_editor::text_size_limit - case_head.size() - case_tail.size() - run_bytes(runs);
    const qint64 times = each.repeats > 0 ? std::min<qint64>(each.repeats, room / pattern) : room / pattern;
    for (qint64 i = 0; i < times; ++i)
        runs += each.repeated;
    return runs;
}

// The stored file of the case's text, compressed a piece at a time.
QString stored_case(const QTemporaryDir &dir, const bound_case &each)
{
    stored_text_deflater deflater;
    bool ok = deflater.feed(case_head);
    const int piece_bytes = 1 << 20;
    for (const line_run &run : all_runs(each)) {
        if (!run.pattern.isEmpty()) {
            const QByteArray line = heavy_line(run.pattern, run.line_bytes);
            for (qint64 i = 0; ok && i < run.count; ++i)
                ok = deflater.feed(line);
            continue;
        }
        if (run.line_bytes < 9) {
            // Blank lines, whole lines a piece.
            const qint64 whole = piece_bytes / run.line_bytes * run.line_bytes;
            for (qint64 left = run.count * run.line_bytes; ok && left > 0; left -= whole) {
                QByteArray piece(int(std::min<qint64>(left, whole)), ' ');
                for (int i = int(run.line_bytes) - 1; i < piece.size(); i += int(run.line_bytes))
                    piece[i] = '\n';
                ok = deflater.feed(piece);
            }
            continue;
        }
        if (run.varied) {
            // A fixed draw: every run of the benchmark writes the same text.
            quint32 state = 12345;
            QByteArray piece;
            for (qint64 i = 0; ok && i < run.count; ++i) {
                piece += "<!-- ";
                for (qint64 k = 0; k < run.line_bytes - 10; ++k) {
                    state = state * 1103515245u + 12345u;
                    piece += "abcdefghijklmnopqrstuvwxyz0123456789 ,.="[(state >> 16) % 40];
                }
                piece += " -->\n";
                if (piece.size() >= piece_bytes || i + 1 == run.count) {
                    ok = deflater.feed(piece);
                    piece.clear();
                }
            }
            continue;
        }
        for (qint64 i = 0; ok && i < run.count; ++i) {
            // "<!-- " and " -->\n" around letters.
            ok = deflater.feed("<!-- ");
            for (qint64 left = run.line_bytes - 10; ok && left > 0; left -= piece_bytes)
                ok = deflater.feed(QByteArray(int(std::min<qint64>(left, piece_bytes)), 'a'));
            ok = ok && deflater.feed(" -->\n");
            if (run.line_bytes < 4096) {
                // Short lines a piece at a time.
                const QByteArray one = "<!-- " + QByteArray(int(run.line_bytes) - 10, 'a') + " -->\n";
                const qint64 per_piece = std::max<qint64>(1, piece_bytes / one.size());
                const QByteArray full = one.repeated(int(per_piece));
                for (qint64 done = i + 1; ok && done < run.count; done += per_piece)
                    ok = deflater.feed(run.count - done >= per_piece ? full : one.repeated(int(run.count - done)));
                break;
            }
        }
    }
    QByteArray block;
    if (!ok || !deflater.feed(case_tail) || !deflater.finish(block))
        return QString();
    const QString path = dir.path() + QLatin1Char('/') + QLatin1String(each.name) + QStringLiteral(".tvn");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encode_stored_block(block)) < 0)
        return QString();
    return path;
}

// One step of a case once, printed with its time and its processor time.
void case_step(const QString &name, const std::function<void()> &step)
{
    const double before = processor_ms();
    QElapsedTimer clock;
    clock.start();
    step();
    const double wall = ms(clock);
    print_step(name, {wall});
    print_note(QStringLiteral("%1 processor_ms %2").arg(name).arg(processor_ms() - before, 0, 'f', 1));
}

// The steps of a user on the stored file at path, named after name: false
// when the editor refused it or the save failed.
bool run_user_steps(win_xml_editor &editor, const QTemporaryDir &dir, const QString &name, const QString &path)
{
    QImage image(editor.edit->viewport()->size(), QImage::Format_ARGB32);
    editor.edit->document()->setModified(false);
    bool opened = false;
    case_step(name + QStringLiteral("_open"), [&] {
        opened = editor.open_path(path, 1);
        QApplication::processEvents();
        editor.edit->viewport()->render(&image);
    });
    if (!opened) {
        print_note(QStringLiteral("%1 refused").arg(name));
        return false;
    }
    case_step(name + QStringLiteral("_editable"), [&] { add_the_rest(editor); });
    QTextDocument *document = editor.edit->document();
    QTextBlock longest = document->begin();
    for (QTextBlock block = longest; block.isValid(); block = block.next())
        if (block.length() > longest.length())
            longest = block;
    QTextCursor cursor(longest);
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.edit->setTextCursor(cursor);
    editor.edit->setFocus();
    case_step(name + QStringLiteral("_keystroke"), [&] {
        QTest::keyClick(editor.edit, 'b');
        editor.edit->viewport()->render(&image);
    });
    const QString saved = dir.path() + QStringLiteral("/saved.tvn");
    bool wrote = false;
    case_step(name + QStringLiteral("_save"), [&] { wrote = editor.save_to(saved); });
    print_note(QStringLiteral("%1: %2 lines, %3 characters, peak memory %4 MiB")
                   .arg(name)
                   .arg(document->blockCount())
                   .arg(document->characterCount())
                   .arg(peak_rss_mib(), 0, 'f', 1));
    QFile::remove(saved);
    return wrote;
}

bool run_bound_case(win_xml_editor &editor, const QTemporaryDir &dir, const bound_case &each)
{
    const QString path = stored_case(dir, each);
    if (path.isEmpty())
        return false;
    const bool went = run_user_steps(editor, dir, QStringLiteral("xml_editor_") + QLatin1String(each.name), path);
    QFile::remove(path);
    return went != each.refused;
}
}  // namespace

int main(int argc, char **argv)
{
    const bench_options options = parse_bench_options(argc, argv);
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString path = options.project;
    if (path.isEmpty()) {
        path = dir.path() + QStringLiteral("/big.tvn");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pack_stored_text(project_text(5 * 1024 * 1024))) < 0)
            return 1;
    }
    win_xml_editor editor(nullptr, standard_dialog_flags());
    editor.resize(1200, 900);
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.show();
    QApplication::processEvents();

    // From the first open on: a file the editor refuses shows a box.
    QTimer box_watch;
    QObject::connect(&box_watch, &QTimer::timeout, &answer_boxes);
    box_watch.start(20);

    bool ok = true;
    time_step(QStringLiteral("xml_editor_open"), options.runs, [&] {
        ok = editor.open_path(path, 1) && ok;
        QApplication::processEvents();
    });
    if (!ok) {
        print_note(QStringLiteral("the editor refused the file"));
        return 1;
    }
    // The steps below work on the whole text.
    QElapsedTimer rest;
    rest.start();
    const QVector<double> turns = add_the_rest(editor);
    if (!turns.isEmpty()) {
        print_step(QStringLiteral("xml_editor_add_the_rest"), {ms(rest)});
        print_step(QStringLiteral("xml_editor_turn_while_adding"), turns);
    }
    const int lines = editor.edit->document()->blockCount();
    const int characters = editor.edit->document()->characterCount();

    QScrollBar *bar = editor.edit->verticalScrollBar();
    QImage image(editor.edit->viewport()->size(), QImage::Format_ARGB32);
    const int steps = 200;
    QVector<double> scroll;
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer step;
        step.start();
        bar->setValue(int(qint64(bar->maximum()) * i / steps));
        editor.edit->viewport()->render(&image);
        scroll << ms(step);
    }
    print_step(QStringLiteral("xml_editor_page_scroll"), scroll);

    QTextCursor cursor(editor.edit->document()->findBlockByNumber(lines / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.edit->setTextCursor(cursor);
    editor.edit->setFocus();
    QVector<double> keys;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer key;
        key.start();
        QTest::keyClick(editor.edit, char('a' + i % 26));
        editor.edit->viewport()->render(&image);
        keys << ms(key);
    }
    print_step(QStringLiteral("xml_editor_keystroke"), keys);
    // The typed text saved: the check's read of it, its compression, the file.
    const QString saved = dir.path() + QStringLiteral("/saved_file.tvn");
    time_step(QStringLiteral("xml_editor_save"), 1, [&] { ok = editor.save_to(saved) && ok; });
    QFile::remove(saved);
    print_note(QStringLiteral("text of %1 characters in %2 lines").arg(characters).arg(lines));
    // The generated texts below hold more than the file's text: the peak of
    // the file's own steps.
    print_note(QStringLiteral("peak memory after the file's steps: %1 MiB").arg(peak_rss_mib(), 0, 'f', 1));
    editor.edit->document()->setModified(false);

    // The texts at the editor's bounds, each through every step a user
    // takes: open, editable, keystrokes on its longest line, save.
    QStringList chosen;
    for (const QString &arg : options.extra)
        if (arg.startsWith(QLatin1String("--cases=")))
            chosen = arg.mid(8).split(QLatin1Char(','));
    // --text=COUNTxBYTES,...: a case of its own, runs of lines of so many
    // bytes (line feed included).
    // --files=A,B,...: stored files of one's own, each through the same
    // steps (a refused one is no failure: its box is printed).
    for (const QString &arg : options.extra) {
        if (!arg.startsWith(QLatin1String("--files=")))
            continue;
        for (const QString &file : arg.mid(8).split(QLatin1Char(','))) {
            const QFileInfo info(file);
            run_user_steps(editor, dir, QStringLiteral("xml_editor_file_") + info.completeBaseName(),
                           info.absoluteFilePath());
        }
        chosen = QStringList{QStringLiteral("none")};
    }
    QVector<bound_case> cases = bound_cases();
    for (const QString &arg : options.extra) {
        if (!arg.startsWith(QLatin1String("--text=")))
            continue;
        bound_case own{"own_text", {}, false};
        for (const QString &run : arg.mid(7).split(QLatin1Char(','))) {
            const QStringList parts = run.split(QLatin1Char('x'));
            if (parts.size() == 2)
                own.runs.append({parts[0].toLongLong(), parts[1].toLongLong()});
        }
        cases = {own};
        chosen.clear();
    }
    for (const bound_case &each : qAsConst(cases)) {
        if (!chosen.isEmpty() && !chosen.contains(QLatin1String(each.name)))
            continue;
        if (!run_bound_case(editor, dir, each))
            ok = false;
    }
    if (!ok)
        return 1;
    print_peak_rss();
    return 0;
}
