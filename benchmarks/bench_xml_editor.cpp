// The XML editor on a 5 MB project text: opening it (reading, setting the
// text, colouring every line), scrolling through it page by page with a
// paint of each page, and typing in its middle (one keystroke recolours its
// line only). Run headless:
//   QT_QPA_PLATFORM=offscreen build/benchmarks/bench_xml_editor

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
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/big.tvn");
    const QByteArray text = project_text(5 * 1024 * 1024);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pack_stored_text(text)) < 0)
            return 1;
    }
    win_xml_editor editor(nullptr, standard_dialog_flags());
    editor.resize(1200, 900);
    editor.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    if (!editor.open_path(path, 1))
        return 1;
    QApplication::processEvents();
    const double open_ms = ms(timer);
    const int lines = editor.edit->document()->blockCount();

    // Scrolling: 200 page steps spread over the whole text, each painted.
    QScrollBar *bar = editor.edit->verticalScrollBar();
    QImage image(editor.edit->viewport()->size(), QImage::Format_ARGB32);
    double worst_scroll = 0;
    timer.restart();
    const int steps = 200;
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer step;
        step.start();
        bar->setValue(int(qint64(bar->maximum()) * i / steps));
        editor.edit->viewport()->render(&image);
        worst_scroll = qMax(worst_scroll, ms(step));
    }
    const double scroll_ms = ms(timer);

    // Typing in the middle: 100 keystrokes, each with its repaint.
    QTextCursor cursor(editor.edit->document()->findBlockByNumber(lines / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.edit->setTextCursor(cursor);
    editor.edit->setFocus();
    double worst_key = 0;
    timer.restart();
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer key;
        key.start();
        QTest::keyClick(editor.edit, char('a' + i % 26));
        editor.edit->viewport()->render(&image);
        worst_key = qMax(worst_key, ms(key));
    }
    const double type_ms = ms(timer);

    std::printf("text: %.1f MB, %d lines\n", text.size() / 1048576.0, lines);
    std::printf("open (read, set, colour): %.0f ms\n", open_ms);
    std::printf("scroll: %d page steps painted in %.0f ms, worst %.1f ms\n", steps, scroll_ms, worst_scroll);
    std::printf("type: 100 keystrokes in %.0f ms, worst %.1f ms\n", type_ms, worst_key);
    editor.edit->document()->setModified(false);
    return 0;
}
