// Stored files read into the main window and written from it: the window's
// documents (views, tabs, Info editors) write the same bytes as the records
// do, an edit on a sheet's undo stack dates the sheet, an Info editor shows
// nothing the file names from outside, and a refused file leaves no tab.

#include <QTabWidget>
#include <QTextEdit>
#include <QUndoCommand>
#include <QtTest>

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "design/object_data.h"
#include "design/stored_file.h"
#include "design/xml_sax_handler.h"
#include "design/xml_writer.h"
#include "shell/documents.h"
#include "shell_fixture.h"
#include "support/test_support.h"

namespace {

QByteArray golden(const QString &name)
{
    QFile f(source_dir() + QStringLiteral("/tests/design/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<no golden file>");
    return f.readAll();
}

void write_stored(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(pack_stored_text(text));
}

QByteArray read_stored(const QString &path)
{
    QFile f(path);
    QByteArray text;
    if (!f.open(QIODevice::ReadOnly) || !unpack_stored_bytes(f.readAll(), text))
        return QByteArray("<not a stored file>");
    return text;
}

bool read_file(const QString &path)
{
    close_all_documents();
    xml_sax_handler reader;
    return reader.parse_file(path, false);
}

QByteArray written_text(const QString &path)
{
    xml_writer writer;
    if (!writer.save_file(path, file_type, program_version))
        return QByteArray("<not written>");
    return read_stored(path);
}

}  // namespace

class tst_window_files : public QObject {
    Q_OBJECT
private slots:
    void golden_files_through_the_window_data();
    void golden_files_through_the_window();
    void date_follows_the_undo_stack();
    void info_html_loads_nothing();
    void refused_file_leaves_no_tab();
};

void tst_window_files::golden_files_through_the_window_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("project") << "project.tvn.xml";
    QTest::newRow("symbol") << "symbol.ssf.xml";
    QTest::newRow("footprint") << "footprint.pff.xml";
}

void tst_window_files::golden_files_through_the_window()
{
    QFETCH(QString, name);
    shell_fixture f;
    const QByteArray text = golden(name);
    const QString p = f.environment.path() + QLatin1Char('/') + name.section('.', 0, 1);
    write_stored(p, text);
    QVERIFY(read_file(p));
    QVERIFY(!document_views.isEmpty());
    const QByteArray written = written_text(p);
    QVERIFY2(written == text, qPrintable(first_difference(written, text)));
}

void tst_window_files::date_follows_the_undo_stack()
{
    shell_fixture f;
    const QString p = f.environment.path() + QStringLiteral("/project.tvn");
    write_stored(p, golden(QStringLiteral("project.tvn.xml")));
    QVERIFY(read_file(p));
    QCOMPARE(sheet_views.size(), 2);
    myGraphicsView *sheet = sheet_views.first();
    const QString p2 = f.environment.path() + QStringLiteral("/again.tvn");
    QVERIFY(written_text(p2).contains("date=\"3 March 2024\""));
    sheet->undo_stack.push(new QUndoCommand(QStringLiteral("edit")));
    const QString today = QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
    const QByteArray text = written_text(p2);
    QVERIFY2(text.contains(QStringLiteral("date=\"%1\"").arg(today).toUtf8()), text.constData());
    QCOMPARE(sheet->title_date->text, today);
    // The unedited second sheet keeps its empty date.
    QVERIFY(text.contains("rev=\"Rev.\" date=\"\""));
}

void tst_window_files::info_html_loads_nothing()
{
    shell_fixture f;
    const QString folder = f.environment.path();
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString image = folder + QStringLiteral("/secret.png");
    QVERIFY(red.save(image));
    QFile css(folder + QStringLiteral("/style.css"));
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("p { color: #ff0000; }");
    css.close();
    const QString html = QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head>"
                                        "<body><p>x<img src=\"%2\"></p><table background=\"%2\"><tr><td>q</td></tr>"
                                        "</table></body></html>")
                             .arg(css.fileName(), image);
    QString quoted = html;
    quoted.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    const QString p = folder + QStringLiteral("/info.tvn");
    write_stored(p, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                                   "<ardvinproject version=\"1.4.5\">\n"
                                   "  <document name=\"Info 1\" type=\"txt\" html=\"%1\">\n  </document>\n"
                                   "</ardvinproject>\n")
                        .arg(quoted)
                        .toUtf8());
    QVERIFY(read_file(p));
    QCOMPARE(text_documents.size(), 1);
    QTextEdit *editor = text_documents.first();
    editor->resize(300, 300);
    QImage canvas(300, 300, QImage::Format_ARGB32);
    editor->render(&canvas);
    // The document holds stand-ins, never the file's picture or style.
    const QVariant shown = editor->document()->resource(QTextDocument::ImageResource, QUrl(image));
    QCOMPARE(shown.value<QImage>().size(), QSize(1, 1));
    QVERIFY(!editor->toHtml().contains("#ff0000"));
    // The names stay for the next save.
    QVERIFY(editor->toHtml().contains(image));
}

void tst_window_files::refused_file_leaves_no_tab()
{
    shell_fixture f;
    const QString p = f.environment.path() + QStringLiteral("/hostile.tvn");
    write_stored(p, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                    "<ardvinproject version=\"1.4.5\">\n"
                    "  <document name=\"S\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                    "organization=\"O\" title=\"T\" docnum=\"N\" rev=\"R\" date=\"\">\n"
                    "    <via />\n  </document>\n</ardvinproject>\n");
    modal_answer box;
    answer_next_modal(&box);
    QVERIFY(!read_file(p));
    QVERIFY(box.answered);
    QCOMPARE(file_type, quint8(file_none));
    QVERIFY(document_views.isEmpty());
    QVERIFY(sheet_views.isEmpty());
    QVERIFY(!board_view);
    QVERIFY(text_documents.isEmpty());
    QVERIFY(!current_view);
    QVERIFY(!f.window->tab_widget);
}

QTEST_MAIN(tst_window_files)
#include "tst_window_files.moc"
