// The XML editor on a project's text (built in: a 5 MB text): opening it
// (reading, setting its first lines, colouring the lines in view), the rest
// of its lines added from the event loop, scrolling
// through it page by page with a paint of each page (200 steps, each one a
// run), and typing in its middle (100 keystrokes with their paints, each one
// a run: one keystroke recolours its line only). Then a project of a
// million lines: its open until it has painted, the rest of its lines added
// from the event loop (each turn a run), its last page, and the rest of its
// lines laid out from the event loop. Then the generated texts
// at and past the editor's limits: a text just below the size limit, a line
// just below the line limit (its open and a keystroke on it), and the
// refusals of 200 MiB of comments and of one 50 MB line.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

#include "bench_support.h"

#include "design/stored/stored_file.h"
#include "design/stored/xml_writer_deflate.h"
#include "dialogs/dialog_common.h"
#include "editors/win_xml_editor.h"
#include "editors/win_xml_editor_layout.h"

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

// The stored file of a project text of comment lines up to target_bytes,
// or of one element whose attribute holds a value of line_bytes letters.
// The text is compressed a piece at a time, so that the harness never holds
// it whole: the peak memory is the editor's.
QString stored_generated(const QTemporaryDir &dir, const QString &name, qint64 target_bytes, int line_bytes)
{
    stored_text_deflater deflater;
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                            "<ardvinproject version=\"1.4.5\">\n";
    const QByteArray tail = "</ardvinproject>\n";
    bool ok = deflater.feed(head);
    const int piece_bytes = 1 << 20;
    if (line_bytes > 0) {
        ok = ok && deflater.feed("<!-- ");
        for (int left = line_bytes; ok && left > 0; left -= piece_bytes)
            ok = deflater.feed(QByteArray(std::min(left, piece_bytes), 'a'));
        ok = ok && deflater.feed(" -->\n");
    } else {
        // Long enough that a text just below the size limit stays below the
        // limit of lines too.
        const QByteArray words = "a comment line of text with a value, a node and a pad in it, 0123456789 ";
        const QByteArray line = "<!-- " + words + words + words + "-->\n";
        const qint64 lines = std::max<qint64>(0, (target_bytes - 20 - head.size() - 1) / line.size());
        const qint64 per_piece = piece_bytes / line.size();
        const QByteArray full_piece = line.repeated(int(per_piece));
        for (qint64 done = 0; ok && done < lines; done += per_piece)
            ok = deflater.feed(lines - done >= per_piece ? full_piece : line.repeated(int(lines - done)));
    }
    QByteArray block;
    if (!ok || !deflater.feed(tail) || !deflater.finish(block))
        return QString();
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encode_stored_block(block)) < 0)
        return QString();
    return path;
}

// Answers every message box with its escape button, printing its text.
void answer_boxes()
{
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        std::fprintf(stderr, "box: %s\n", box->text().toUtf8().constData());
        box->done(QMessageBox::Ok);
    }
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
    print_note(QStringLiteral("text of %1 characters in %2 lines").arg(characters).arg(lines));
    // The generated texts below hold more than the file's text: the peak of
    // the file's own steps.
    print_note(QStringLiteral("peak memory after the file's steps: %1 MiB").arg(peak_rss_mib(), 0, 'f', 1));
    editor.edit->document()->setModified(false);

    // A project of a million lines, opened until it has painted, then its
    // last page shown.
    const int once = 1;
    const QString million = dir.path() + QStringLiteral("/million.tvn");
    {
        QFile file(million);
        if (!file.open(QIODevice::WriteOnly) || file.write(pack_stored_text(project_text(0, 1000000))) < 0)
            return 1;
    }
    time_step(QStringLiteral("xml_editor_open_1000000_lines"), once, [&] {
        ok = editor.open_path(million, 1) && ok;
        QApplication::processEvents();
        editor.edit->viewport()->render(&image);
    });
    print_note(QStringLiteral("a million lines opened: %1 lines shown").arg(editor.edit->document()->blockCount()));
    rest.start();
    const QVector<double> million_turns = add_the_rest(editor);
    print_step(QStringLiteral("xml_editor_add_the_rest_of_1000000_lines"), {ms(rest)});
    print_step(QStringLiteral("xml_editor_turn_while_adding_1000000_lines"), million_turns);
    time_step(QStringLiteral("xml_editor_last_page_of_1000000_lines"), once, [&] {
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        editor.edit->viewport()->render(&image);
    });
    print_note(QStringLiteral("a million lines: %1 lines, peak memory %2 MiB")
                   .arg(editor.edit->document()->blockCount())
                   .arg(peak_rss_mib(), 0, 'f', 1));
    // The lines not yet laid out are laid out from the event loop, a
    // thousand at a time: until they all are.
    const auto *layout = qobject_cast<const win_xml_editor_layout *>(editor.edit->document()->documentLayout());
    time_step(QStringLiteral("xml_editor_lay_out_the_rest_of_1000000_lines"), once, [&] {
        while (layout && !layout->laid_out_whole())
            QApplication::processEvents();
    });
    print_note(QStringLiteral("a million lines laid out: peak memory %1 MiB").arg(peak_rss_mib(), 0, 'f', 1));

    const QString below_size =
        stored_generated(dir, QStringLiteral("below_size.tvn"), win_xml_editor::text_size_limit - 1024, 0);
    const QString below_line =
        stored_generated(dir, QStringLiteral("below_line.tvn"), 0, win_xml_editor::line_size_limit - 100);
    const QString comments = stored_generated(dir, QStringLiteral("comments.tvn"), 200 * 1024 * 1024, 0);
    const QString long_line = stored_generated(dir, QStringLiteral("long_line.tvn"), 0, 50 * 1000 * 1000);
    if (below_size.isEmpty() || below_line.isEmpty() || comments.isEmpty() || long_line.isEmpty())
        return 1;
    // The large texts once each: each run is seconds.
    time_step(QStringLiteral("xml_editor_open_below_the_size_limit"), once, [&] {
        ok = editor.open_path(below_size, 1) && ok;
        editor.edit->viewport()->render(&image);
    });
    time_step(QStringLiteral("xml_editor_add_the_rest_below_the_size_limit"), once, [&] { add_the_rest(editor); });
    time_step(QStringLiteral("xml_editor_open_below_the_line_limit"), once, [&] {
        ok = editor.open_path(below_line, 1) && ok;
        editor.edit->viewport()->render(&image);
    });
    cursor = QTextCursor(editor.edit->document()->findBlockByNumber(3));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.edit->setTextCursor(cursor);
    QVector<double> long_keys;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer key;
        key.start();
        QTest::keyClick(editor.edit, 'a');
        editor.edit->viewport()->render(&image);
        long_keys << ms(key);
    }
    print_step(QStringLiteral("xml_editor_keystroke_on_the_longest_line"), long_keys);
    editor.edit->document()->setModified(false);
    bool refused = true;
    time_step(QStringLiteral("xml_editor_refuse_200_mib_of_comments"), once,
              [&] { refused = !editor.open_path(comments, 1) && refused; });
    time_step(QStringLiteral("xml_editor_refuse_a_50_mb_line"), once,
              [&] { refused = !editor.open_path(long_line, 1) && refused; });
    if (!ok || !refused)
        return 1;
    print_peak_rss();
    return 0;
}
