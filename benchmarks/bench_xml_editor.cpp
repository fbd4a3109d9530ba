// The XML editor on a project's text (built in: a 5 MB text): opening it
// (reading, setting the text, colouring every line), scrolling through it
// page by page with a paint of each page (200 steps, each one a run), and
// typing in its middle (100 keystrokes with their paints, each one a run:
// one keystroke recolours its line only).

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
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
    print_peak_rss();
    return 0;
}
