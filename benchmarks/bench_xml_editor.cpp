// The XML editor on a project's text (built in: a 5 MB text): opening it
// (reading, setting the text, colouring the lines in view), scrolling
// through it page by page with a paint of each page (200 steps, each one a
// run), and typing in its middle (100 keystrokes with their paints, each one
// a run: one keystroke recolours its line only). Then the generated texts at
// and past the editor's limits: a text just below the size limit, a line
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
#include <cstdio>

#include "bench_support.h"

#include "design/stored_file.h"
#include "dialogs/dialog_common.h"
#include "editors/win_xml_editor.h"

namespace {

QByteArray project_text(int target_bytes)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                      "<ardvinproject version=\"1.4.5\">\n<document type=\"2\" name=\"Board 1\">\n";
    for (int i = 0; text.size() < target_bytes; ++i) {
        text += "  <node number=\"" + QByteArray::number(i) + "\" x=\"" + QByteArray::number(i * 10) + "\" y=\""
                + QByteArray::number(i % 977 * 25) + "\"/>\n";
        text += "  <object type=\"wire\" layer=\"3\" width=\"1000\" node1=\"" + QByteArray::number(i) + "\" node2=\""
                + QByteArray::number(i + 1) + "\" text=\"net " + QByteArray::number(i % 50) + "\"/>\n";
        if (i % 20 == 0)
            text += "  <footprint ident=\"R" + QByteArray::number(i) + "\" value=\"10k\" path=\"a_b/c.pff\"/>\n";
    }
    text += "</document>\n</ardvinproject>\n";
    return text;
}

double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// A project text of comment lines up to target_bytes, or of one element
// whose attribute holds a value of line_bytes letters.
QByteArray generated_text(qint64 target_bytes, int line_bytes)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                      "<ardvinproject version=\"1.4.5\">\n";
    if (line_bytes > 0) {
        text += "<!-- " + QByteArray(line_bytes, 'a') + " -->\n";
    } else {
        const QByteArray line = "<!-- a comment line of text with a value, a node and a pad in it, 0123456789 -->\n";
        text.reserve(int(target_bytes) + 64);
        while (text.size() + line.size() < target_bytes - 20)
            text += line;
    }
    text += "</ardvinproject>\n";
    return text;
}

// The stored file of the text in the folder.
QString stored(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pack_stored_text(text)) < 0)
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

    bool ok = true;
    time_step(QStringLiteral("xml_editor_open"), options.runs, [&] {
        ok = editor.open_path(path, 1) && ok;
        QApplication::processEvents();
    });
    if (!ok)
        return 1;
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
    editor.edit->document()->setModified(false);

    QTimer box_watch;
    QObject::connect(&box_watch, &QTimer::timeout, &answer_boxes);
    box_watch.start(20);
    const QString below_size =
        stored(dir, QStringLiteral("below_size.tvn"), generated_text(win_xml_editor::text_size_limit - 1024, 0));
    const QString below_line =
        stored(dir, QStringLiteral("below_line.tvn"), generated_text(0, win_xml_editor::line_size_limit - 100));
    const QString comments = stored(dir, QStringLiteral("comments.tvn"), generated_text(200 * 1024 * 1024, 0));
    const QString long_line = stored(dir, QStringLiteral("long_line.tvn"), generated_text(0, 50 * 1000 * 1000));
    if (below_size.isEmpty() || below_line.isEmpty() || comments.isEmpty() || long_line.isEmpty())
        return 1;
    // The large texts once each: each run is seconds.
    const int once = 1;
    time_step(QStringLiteral("xml_editor_open_below_the_size_limit"), once, [&] {
        ok = editor.open_path(below_size, 1) && ok;
        editor.edit->viewport()->render(&image);
    });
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
