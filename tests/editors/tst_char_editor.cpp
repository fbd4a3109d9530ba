// The glyph editor on the real window: drawing and erasing through the
// canvas with undo and redo restoring the glyph exactly, the modified mark
// and the save question, saving (atomic, read back, stored in the font and
// drawn by the documents at once), refusing files that are not glyph files,
// and opening it from the Tools menu. The font folder is a temporary copy.

#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QMenu>
#include <QRadioButton>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/font/glyph_file.h"
#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "document_edits.h"
#include "editors/char_editor.h"
#include "editors/win_char_editor.h"
#include "modal_script.h"
#include "shell_fixture.h"
#include "support/full_disk.h"
#include "support/test_support.h"

namespace {

// The widget position of a cell's centre.
QPoint at(int x, int y)
{
    return char_editor::cell_centre(qint8(x), qint8(y));
}

void click(char_editor *canvas, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseMove(canvas, pos);
    QTest::mousePress(canvas, button, Qt::NoModifier, pos);
    QTest::mouseRelease(canvas, button, Qt::NoModifier, pos);
}

// Moves the mouse as the user does: a move event with no button held, so
// that the erase hover follows.
void hover(char_editor *canvas, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, canvas->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}

void draw_stroke(char_editor *canvas, const QPoint &from, const QPoint &to)
{
    click(canvas, from);
    click(canvas, to);
}

struct glyph_lists {
    QVector<char_line> strokes;
    QVector<char_point> dots;
    bool operator==(const glyph_lists &o) const { return strokes == o.strokes && dots == o.dots; }
};

glyph_lists lists(const char_editor *canvas)
{
    return {canvas->glyph.strokes, canvas->glyph.dots};
}

QImage painted(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QByteArray bytes_of(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The File menu about to show, as when the user opens it.
void menu_shown(win_char_editor &w)
{
    emit w.file_menu->aboutToShow();
}

char_line stroke(int x1, int y1, int x2, int y2)
{
    char_line l;
    l.x1 = qint8(x1);
    l.y1 = qint8(y1);
    l.x2 = qint8(x2);
    l.y2 = qint8(y2);
    return l;
}

}  // namespace

class tst_char_editor : public QObject {
    Q_OBJECT

    std::unique_ptr<shell_fixture> fixture;

    // The shipped font copied into the fixture's temporary font folder.
    void copy_font()
    {
        const QDir shipped(source_dir() + QStringLiteral("/Internal_Vector_Font"));
        for (const QString &name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), vector_font_dir + QLatin1Char('/') + name));
        vector_font.clear();
        load_vector_font();
        QVERIFY(vector_font.contains(0x41));
    }

private slots:
    void init()
    {
        fixture = std::make_unique<shell_fixture>();
        copy_font();
    }
    void cleanup() { fixture.reset(); }

    void opening_state()
    {
        win_char_editor w(fixture->window.get(), Qt::WindowFlags());
        QVERIFY(w.canvas->glyph.strokes.isEmpty() && w.canvas->glyph.dots.isEmpty());
        QCOMPARE(int(w.canvas->glyph.width), 11);
        QCOMPARE(w.width_box->currentText(), QStringLiteral("11"));
        QVERIFY(w.draw_button->isChecked());
        QCOMPARE(w.canvas->tool, 'D');
        QVERIFY(!w.background_check->isChecked() && !w.background_box->isEnabled());
        QVERIFY(!w.act_save->isEnabled() && !w.act_undo->isEnabled() && !w.act_redo->isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("New[*] - Char Editor"));
        QVERIFY(!w.isWindowModified());
        // The background list holds the copied font, "A  0041" among it.
        QVERIFY(w.background_box->findText(QStringLiteral("A  0041")) >= 0);
    }

    // Every drawing step and every erase, undone one by one, gives back
    // the lists exactly as they were before it; redo gives them again.
    void undo_and_redo_restore_the_glyph()
    {
        win_char_editor w(nullptr, Qt::WindowFlags());
        char_editor *c = w.canvas;
        QList<glyph_lists> states{lists(c)};
        draw_stroke(c, at(1, -10), at(8, -10));
        states << lists(c);
        draw_stroke(c, at(1, -5), at(8, -5));
        states << lists(c);
        click(c, at(4, -5));
        click(c, at(4, -5));  // a dot lying on the second stroke
        states << lists(c);
        draw_stroke(c, at(1, 0), at(8, 0));
        states << lists(c);
        QCOMPARE(c->glyph.strokes,
                 (QVector<char_line>{stroke(1, -10, 8, -10), stroke(1, -5, 8, -5), stroke(1, 0, 8, 0)}));
        QCOMPARE(c->glyph.dots.size(), 1);
        QVERIFY(w.isWindowModified() && w.act_undo->isEnabled());

        // Erase: the dot wins over the stroke under it, then (after a move)
        // the stroke itself; then the first stroke.
        QVERIFY(trigger_enabled(w.act_undo) && trigger_enabled(w.act_redo));
        w.erase_button->setChecked(true);
        QCOMPARE(c->tool, 'E');
        hover(c, at(4, -5));
        QCOMPARE(c->hovered_point, 0);
        QCOMPARE(c->hovered_line, -1);
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, at(4, -5));
        QVERIFY(c->glyph.dots.isEmpty());
        QCOMPARE(c->glyph.strokes.size(), 3);
        states << lists(c);
        hover(c, at(5, -5));
        QCOMPARE(c->hovered_line, 1);
        QTest::mouseClick(c, Qt::RightButton, Qt::NoModifier, at(5, -5));
        QCOMPARE(c->glyph.strokes, (QVector<char_line>{stroke(1, -10, 8, -10), stroke(1, 0, 8, 0)}));
        states << lists(c);
        hover(c, at(2, -10));
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, at(2, -10));
        states << lists(c);
        QCOMPARE(c->glyph.strokes, (QVector<char_line>{stroke(1, 0, 8, 0)}));
        // A click with nothing hovered erases nothing and is no step.
        hover(c, at(15, -12));
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, at(15, -12));
        QCOMPARE(c->undo_stack.count(), states.size() - 1);

        for (int i = states.size() - 2; i >= 0; --i) {
            QVERIFY(trigger_enabled(w.act_undo));
            QVERIFY2(lists(c) == states.at(i), qPrintable(QString::number(i)));
        }
        QVERIFY(!w.act_undo->isEnabled());
        QVERIFY(!w.isWindowModified());
        for (int i = 1; i < states.size(); ++i) {
            QVERIFY(trigger_enabled(w.act_redo));
            QVERIFY2(lists(c) == states.at(i), qPrintable(QString::number(i)));
        }
        QVERIFY(!w.act_redo->isEnabled());
    }

    void rubber_band_hover_and_greying()
    {
        win_char_editor w(nullptr, Qt::WindowFlags());
        char_editor *c = w.canvas;
        const QColor red(255, 0, 0), white(255, 255, 255), black(0, 0, 0), grey(140, 140, 140);
        click(c, at(2, -8));
        QCOMPARE(painted(c).pixelColor(at(2, -8)), red);  // a red disc in the start cell
        hover(c, at(6, -8));
        QCOMPARE(painted(c).pixelColor(at(4, -8)), red);  // a red line to the mouse
        // Escape drops the pending end; the window stays.
        QVERIFY(trigger_enabled(w.act_escape));
        QVERIFY(!c->pending);
        QCOMPARE(painted(c).pixelColor(at(4, -8)), white);
        QVERIFY(c->undo_stack.count() == 0);

        draw_stroke(c, at(2, -8), at(6, -8));
        QCOMPARE(painted(c).pixelColor(at(4, -8)), black);
        w.erase_button->setChecked(true);
        hover(c, at(4, -8));
        QCOMPARE(painted(c).pixelColor(at(4, -8)), red);
        hover(c, at(12, 3));
        QCOMPARE(painted(c).pixelColor(at(4, -8)), black);

        // Width 3: the columns from 3 on are grey, the stroke stays in the
        // glyph under the grey; the width alone is no undo step.
        w.width_box->setCurrentIndex(2);
        QCOMPARE(int(c->glyph.width), 3);
        QCOMPARE(painted(c).pixelColor(at(4, -8)), grey);
        QCOMPARE(painted(c).pixelColor(at(1, -12)), white);
        QCOMPARE(c->glyph.strokes.size(), 1);
        QCOMPARE(c->undo_stack.count(), 1);
    }

    // Save As writes the glyph (replacing the shipped 0041.chr), which then
    // reads back equal, sits in vector_font under its code point and is
    // drawn at once by the text of an open sheet.
    void save_reads_back_and_is_drawn_at_once()
    {
        fixture->open_project();
        draw_text(QStringLiteral("AAA"), QPoint(0, 0));
        zoom_to_rect(current_view, -1000, -3000, 15000, 1000);
        const QImage before = painted(current_view->viewport());

        win_char_editor w(fixture->window.get(), Qt::WindowFlags());
        bool signalled = false;
        connect(&w, &win_char_editor::glyph_saved, this, [&](qint32 code) { signalled = code == 0x41; });
        char_editor *c = w.canvas;
        draw_stroke(c, at(0, -14), at(10, 5));
        click(c, at(3, 2));
        click(c, at(3, 2));
        w.width_box->setCurrentIndex(9);
        const QString target = vector_font_dir + QStringLiteral("/0041.chr");
        {
            modal_script script;
            script.file(QStringLiteral("0041")).button(QStringLiteral("Yes"));
            QVERIFY(trigger_enabled(w.act_save_as));
            QVERIFY2(script.done() && script.unexpected.isEmpty(), qPrintable(script.unexpected.join('\n')));
        }
        QCOMPARE(w.windowTitle(), QStringLiteral("0041[*] - Char Editor"));
        QVERIFY(!w.isWindowModified() && !w.is_new);
        QCOMPARE(QDir::fromNativeSeparators(w.path), target);

        char_symbol read;
        QVERIFY(read_glyph_file(nullptr, target, read, false));
        QVERIFY(same_glyph(read, c->glyph));
        QCOMPARE(int(read.width), 10);
        QVERIFY(same_glyph(vector_font.value(0x41), c->glyph));
        QVERIFY(signalled);
        // No temporary file is left beside it.
        QCOMPARE(QDir(vector_font_dir).entryList(QStringList{QStringLiteral("0041*")}, QDir::Files),
                 QStringList{QStringLiteral("0041.chr")});

        const QImage after = painted(current_view->viewport());
        QVERIFY(after != before);
    }

    // On a full disk the write fails: the message names the file and the
    // reason, the old file keeps its bytes, and the glyph stays modified
    // and out of vector_font.
    void failed_save_keeps_old_file()
    {
        full_disk disk;
        QVERIFY(disk.valid());
        const QString target = disk.file_path(QStringLiteral("0041.chr"));
        const QByteArray old_bytes = bytes_of(vector_font_dir + QStringLiteral("/0041.chr"));
        QVERIFY(write_bytes(target, old_bytes));
        const char_symbol old_font = vector_font.value(0x41);

        win_char_editor w(nullptr, Qt::WindowFlags());
        {
            modal_script script;
            script.file(target);
            QVERIFY(trigger_enabled(w.act_open));
            QVERIFY(script.done() && script.unexpected.isEmpty());
        }
        QCOMPARE(w.windowTitle(), QStringLiteral("0041[*] - Char Editor"));
        for (int i = 0; i < 40; ++i)
            draw_stroke(w.canvas, at(i % 20, -14), at(19 - i % 20, 5));
        QVERIFY(w.isWindowModified());
        menu_shown(w);
        QVERIFY(w.act_save->isEnabled());

        disk.fill();
        modal_script script;
        script.button(QStringLiteral("OK"));
        QVERIFY(trigger_enabled(w.act_save));
        disk.release();
        QVERIFY(script.done());
        QCOMPARE(script.seen.value(0).title, QStringLiteral("Ardvin"));
        QVERIFY2(script.seen.value(0).text.startsWith(QStringLiteral("Cannot write file ")),
                 qPrintable(script.seen.value(0).text));
        QVERIFY(script.seen.value(0).text.contains(disk.reason()));
        QCOMPARE(bytes_of(target), old_bytes);
        QVERIFY(w.isWindowModified());
        QCOMPARE(w.canvas->undo_stack.count(), 40);
        QVERIFY(same_glyph(vector_font.value(0x41), old_font));
    }

    void refuses_files_that_are_no_glyph_files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("stored project") << QByteArray("<?xml version=\"1.0\"?>\n<project>\n</project>\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("words") << QByteArray("11\nnot a stroke\n");
        QTest::newRow("three fields") << QByteArray("11\n1;2;3\n");
        QTest::newRow("beyond a byte") << QByteArray("11\n1;2;300;4\n");
        QTest::newRow("not UTF-8") << QByteArray("11\n\xff\xfe;1;1;1\n");
    }

    void refuses_files_that_are_no_glyph_files()
    {
        QFETCH(QByteArray, bytes);
        const QString path = fixture->environment.path() + QStringLiteral("/odd.chr");
        QVERIFY(write_bytes(path, bytes));
        win_char_editor w(nullptr, Qt::WindowFlags());
        draw_stroke(w.canvas, at(1, 1), at(2, 2));
        const glyph_lists drawn = lists(w.canvas);
        w.canvas->undo_stack.clear();  // not modified: Open asks nothing

        modal_script script;
        script.file(path).button(QStringLiteral("OK"));
        QVERIFY(trigger_enabled(w.act_open));
        QVERIFY2(script.done() && script.unexpected.isEmpty(), qPrintable(script.unexpected.join('\n')));
        QCOMPARE(script.seen.value(1).title, QStringLiteral("Ardvin"));
        QVERIFY2(script.seen.value(1).text.startsWith(
                     QStringLiteral("File %1 is not a glyph file:\n").arg(QDir::toNativeSeparators(path))),
                 qPrintable(script.seen.value(1).text));
        QVERIFY(lists(w.canvas) == drawn);
        QCOMPARE(w.windowTitle(), QStringLiteral("New[*] - Char Editor"));
        QVERIFY(w.is_new);
    }

    // Every glyph the program ships opens in the editor's check.
    void shipped_font_is_accepted()
    {
        const QDir shipped(source_dir() + QStringLiteral("/Internal_Vector_Font"));
        for (const QString &name : shipped.entryList(QDir::Files))
            QVERIFY2(glyph_text_problem(bytes_of(shipped.filePath(name))).isEmpty(), qPrintable(name));
        QVERIFY(glyph_text_problem(glyph_file_text(vector_font.value(0x41))).isEmpty());
    }

    // What closing does with unsaved strokes, per answer: whether the
    // window closes and whether a file was written.
    void close_asks_first_data()
    {
        QTest::addColumn<QStringList>("answers");  // button texts, or "=name" for the save dialog, "-" to cancel
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("No") << QStringList{"No"} << true << false;
        QTest::newRow("Cancel") << QStringList{"Cancel"} << false << false;
        QTest::newRow("Escape") << QStringList{"<escape>"} << false << false;
        QTest::newRow("Yes, save dialog cancelled") << QStringList{"Yes", "-"} << false << false;
        QTest::newRow("Yes, saved") << QStringList{"Yes", "=0100"} << true << true;
    }

    void close_asks_first()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        win_char_editor w(nullptr, Qt::WindowFlags());
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        draw_stroke(w.canvas, at(1, -3), at(5, -3));

        modal_script script;
        for (const QString &a : answers) {
            if (a == QLatin1String("-"))
                script.cancel();
            else if (a == QLatin1String("<escape>"))
                script.step([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
            else if (a.startsWith(QLatin1Char('=')))
                script.file(a.mid(1));
            else
                script.button(a);
        }
        QCOMPARE(w.close(), closes);
        QVERIFY2(script.done() && script.unexpected.isEmpty(), qPrintable(script.unexpected.join('\n')));
        QCOMPARE(script.seen.value(0).title, QStringLiteral("Ardvin"));
        QCOMPARE(script.seen.value(0).text, QStringLiteral("The char has been modified. Do you want to save it now?"));
        QCOMPARE(QFile::exists(vector_font_dir + QStringLiteral("/0100.chr")), written);
        if (!closes)
            QVERIFY(w.isWindowModified());
    }

    // Unsaved work is asked about by New and Open and by a width change
    // alone; a drawing undone to nothing and Escape ask nothing.
    void questions_before_work_is_dropped()
    {
        win_char_editor w(nullptr, Qt::WindowFlags());
        draw_stroke(w.canvas, at(1, -3), at(5, -3));
        QVERIFY(trigger_enabled(w.act_undo));
        QVERIFY(!w.isWindowModified());
        {
            modal_script none;
            QVERIFY(trigger_enabled(w.act_escape));
            w.reject();
            QVERIFY(trigger_enabled(w.act_new));
            QVERIFY(none.seen.isEmpty());
        }
        draw_stroke(w.canvas, at(1, -3), at(5, -3));
        {
            modal_script script;
            script.button(QStringLiteral("Cancel"));
            QVERIFY(trigger_enabled(w.act_new));
            QVERIFY(script.done());
            QCOMPARE(w.canvas->glyph.strokes.size(), 1);
        }
        {
            modal_script script;
            script.button(QStringLiteral("No")).cancel();
            QVERIFY(trigger_enabled(w.act_open));
            QVERIFY(script.done());
            QCOMPARE(script.seen.value(1).class_name, QStringLiteral("QFileDialog"));
        }
        {
            modal_script script;
            script.button(QStringLiteral("No"));
            QVERIFY(trigger_enabled(w.act_new));
            QVERIFY(script.done());
            QVERIFY(w.canvas->glyph.strokes.isEmpty());
            QVERIFY(!w.isWindowModified());
        }
        w.width_box->setCurrentIndex(4);
        QVERIFY(w.isWindowModified());
        modal_script script;
        script.button(QStringLiteral("Cancel"));
        QVERIFY(!w.close());
        QVERIFY(script.done());
    }

    // Tools > Char editor runs the editor modally over the main window.
    void opens_from_the_tools_menu()
    {
        modal_script script;
        QString title;
        QWidget *parent = nullptr;
        script.step([&](QWidget *modal) {
            title = modal->windowTitle();
            parent = modal->parentWidget();
            auto *editor = qobject_cast<win_char_editor *>(modal);
            if (editor)
                draw_stroke(editor->canvas, at(1, 1), at(2, 2));
            modal->close();
        });
        script.button(QStringLiteral("No"));
        QVERIFY(trigger_enabled(fixture->window->act_tools_char_editor));
        QVERIFY2(script.done() && script.unexpected.isEmpty(), qPrintable(script.unexpected.join('\n')));
        QCOMPARE(title, QStringLiteral("New[*] - Char Editor"));
        QCOMPARE(parent, static_cast<QWidget *>(fixture->window.get()));
    }
};

QTEST_MAIN(tst_char_editor)
#include "tst_char_editor.moc"
