// An Info note that embeds a picture of 16000 x 16000 pixels in a few
// kilobytes, on every way the window decodes a note's images: the tab shown,
// the note printed to PDF, the picture pasted into a note shown or not yet
// shown. Each costs what the placeholder costs (the picture would take a
// gigabyte), the placeholder prints in its place, and the note is stored as it was.

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>
#include <QXmlStreamReader>

#include "design/notes/note_images.h"
#include "design/stored/stored_file.h"
#include "modal_script.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell/win_main.h"
#include "shell_fixture.h"
#include "support/info_html_fixtures.h"
#include "support/peak_memory.h"
#include "support/sanitized_build.h"
#include "support/test_support.h"

namespace {

QString bomb_note()
{
    return QStringLiteral("<p>Before</p>") + html_image_of(black_png_of(16000)) + QStringLiteral("<p>after</p>");
}

// A project of one sheet and one Info document holding the note.
QString write_project(const QString &path, const QString &note)
{
    QString quoted = note;
    quoted.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                       "<ardvinproject version=\"1.4.5\">\n"
                       "  <document name=\"Schematic 1\" type=\"sch\" pagewidth=\"1169289\" "
                       "pageheight=\"826770\" organization=\"\" title=\"\" docnum=\"\" rev=\"\" date=\"\">\n"
                       "  </document>\n  <document name=\"Info 1\" type=\"txt\" html=\"%1\">\n  </document>\n"
                       "</ardvinproject>\n")
            .arg(quoted);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(pack_stored_text(text.toUtf8()));
    return path;
}

QString stored_note(const QString &path)
{
    QFile f(path);
    QByteArray text;
    if (!f.open(QIODevice::ReadOnly) || !unpack_stored_bytes(f.readAll(), text))
        return QStringLiteral("<not a stored file>");
    QXmlStreamReader xml(text);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.attributes().value(QLatin1String("type")) == QLatin1String("txt"))
            return xml.attributes().value(QLatin1String("html")).toString();
    return QString();
}

// The sizes of the images in the PDF, as pdfimages lists them; none
// without pdfimages.
QList<QSize> pdf_image_sizes(const QString &pdf)
{
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (pdfimages.isEmpty())
        return {};
    QProcess list;
    list.start(pdfimages, {QStringLiteral("-list"), pdf});
    list.waitForFinished(30000);
    QList<QSize> sizes;
    // page num type width height ...: two lines of heading first.
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 4)
            sizes.append(QSize(fields.at(3).toInt(), fields.at(4).toInt()));
    }
    return sizes;
}

// Checks that the PDF shows the placeholder of the 16000 x 16000 picture
// and no larger image.
void check_printed_placeholder(const QString &pdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        QSKIP("pdfimages (poppler-utils) is not installed");
    const QList<QSize> sizes = pdf_image_sizes(pdf);
    QCOMPARE(sizes, QList<QSize>{note_image_placeholder(QSize(16000, 16000)).size()});
}

// Measures the peak memory a step adds, in MiB; 0 where it cannot.
class peak_scope {
public:
    peak_scope() : measured(reset_peak_memory() && !sanitized_build), before(peak_memory_kib()) {}
    qint64 grown_mib() const { return measured ? (peak_memory_kib() - before) / 1024 : 0; }

private:
    bool measured;
    qint64 before;
};

bool print_to_pdf(win_main *w, const QString &pdf)
{
    modal_script script;
    script.file(pdf);
    return trigger_enabled(w->act_file_print_to_pdf) && script.done() && script.unexpected.isEmpty();
}

}  // namespace

class tst_note_images_shown : public QObject {
    Q_OBJECT

private slots:
    void bomb_read_shows_prints_and_stores_as_read();
    void bomb_pasted_is_bounded_data();
    void bomb_pasted_is_bounded();
};

void tst_note_images_shown::bomb_read_shows_prints_and_stores_as_read()
{
    shell_fixture f;
    win_main *w = f.window.get();
    w->resize(900, 700);
    w->show();
    const QString path = write_project(f.environment.path() + QStringLiteral("/p.tvn"), bomb_note());
    QVERIFY(w->open_file(path));
    {
        const peak_scope peak;
        w->tab_widget->setCurrentIndex(1);
        QTextEdit *editor = qobject_cast<info_document *>(w->tab_widget->currentWidget())->editor();
        editor->viewport()->grab();
        QVERIFY2(peak.grown_mib() < 64, qPrintable(QString::number(peak.grown_mib())));
    }
    const QString pdf = f.environment.path() + QStringLiteral("/note.pdf");
    {
        const peak_scope peak;
        QVERIFY(print_to_pdf(w, pdf));
        QVERIFY2(peak.grown_mib() < 64, qPrintable(QString::number(peak.grown_mib())));
    }
    check_printed_placeholder(pdf);
    if (QTest::currentTestFailed())
        return;
    // Saved unedited, the note is what was read; edited, it keeps the
    // picture as it came.
    const QString saved = f.environment.path() + QStringLiteral("/s.tvn");
    QVERIFY(w->save_to_file(saved));
    QCOMPARE(stored_note(saved), bomb_note());
    QTextEdit *editor = qobject_cast<info_document *>(w->tab_widget->currentWidget())->editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("x"));
    QVERIFY(w->save_to_file(saved));
    QVERIFY(stored_note(saved).contains(QString::fromLatin1(black_png_of(16000).toBase64())));
}

void tst_note_images_shown::bomb_pasted_is_bounded_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("into a note shown") << true;
    QTest::newRow("into a note not shown, then printed") << false;
}

// Pasted, the picture comes in without the note being read again: the
// editor's own loading holds the bounds, for the screen and for the copy a
// print lays out.
void tst_note_images_shown::bomb_pasted_is_bounded()
{
    QFETCH(bool, shown);
    shell_fixture f;
    win_main *w = f.window.get();
    if (shown) {
        w->resize(900, 700);
        w->show();
    }
    const QString path = write_project(f.environment.path() + QStringLiteral("/p.tvn"), QStringLiteral("<p>x</p>"));
    QVERIFY(w->open_file(path));
    w->tab_widget->setCurrentIndex(1);
    auto *mime = new QMimeData;
    mime->setHtml(bomb_note());
    QApplication::clipboard()->setMimeData(mime);
    const QString pdf = f.environment.path() + QStringLiteral("/note.pdf");
    const peak_scope peak;
    QVERIFY(trigger_enabled(w->act_edit_paste));
    QTextEdit *editor = qobject_cast<info_document *>(w->tab_widget->currentWidget())->editor();
    QVERIFY(editor->toPlainText().contains(QLatin1String("Before")));
    if (shown)
        editor->viewport()->grab();
    else
        QVERIFY(print_to_pdf(w, pdf));
    QVERIFY2(peak.grown_mib() < 64, qPrintable(QString::number(peak.grown_mib())));
    QApplication::clipboard()->clear();
    if (!shown)
        check_printed_placeholder(pdf);
}

QTEST_MAIN(tst_note_images_shown)
#include "tst_note_images_shown.moc"
