// An Info note printed with one layout prints what the text document's own
// print prints: the same text and the same pages, pixel for pixel, as read
// by poppler (pdftotext and pdftoppm), for notes of every kind of content,
// a range of pages and margins of the printer's own.

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

#include "design/notes/info_html.h"
#include "design/stored/stored_limits.h"
#include "outputs/note_print.h"
#include "support/info_html_fixtures.h"

namespace {

// Both tools are needed: with one absent, run() would start nothing and return empty bytes for
// both PDFs, which would compare as equal.
bool poppler_found()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// Only standard output comes back. A program that cannot start gives an empty array, and one that
// runs is waited for up to 60 seconds.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(program), arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// Every page of the PDF rendered in grey at a low resolution, in order.
QList<QByteArray> pages_of(const QString &pdf, const QString &folder)
{
    // Emptied first, so that no page image of an earlier call is counted; pdftoppm does not make
    // the folder itself.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-gray"), pdf, folder + QStringLiteral("/page")});
    QList<QByteArray> pages;
    const QDir dir(folder);
    // Name order is page order, since pdftoppm pads the page numbers of one PDF to the same width.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        // A file that cannot be read keeps its place as an empty array, so the later pages keep
        // their index.
        pages.append(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return pages;
}

// Prints the editor's document to the PDF, by the text document's print or
// by print_text_document.
void print_pdf(const QTextEdit &editor, const QString &pdf, bool own, int from, int to, bool own_margins)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // A from of 0 leaves the printer's default, which is all pages.
    if (from > 0)
        printer.setFromTo(from, to);
    // Left, top, right and bottom all differ, so two sides swapped would shift the text on the
    // page.
    if (own_margins)
        printer.setPageMargins(QMarginsF(15, 10, 5, 20), QPageLayout::Millimeter);
    if (own)
        print_text_document(*editor.document(), printer);
    else
        editor.document()->print(&printer);
}

// words(3) gives "word0 word1 word2 ". The numbers make every word unique, so a line lost or
// repeated at a page break changes the text pdftotext reads.
QString words(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    return text;
}

}  // namespace

class tst_note_print : public QObject {
    Q_OBJECT
private slots:
    void prints_as_the_text_document_prints_data();
    void prints_as_the_text_document_prints();
    void printing_leaves_the_note_as_it_was();
};

void tst_note_print::prints_as_the_text_document_prints_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("own_margins");
    QTest::addColumn<QSizeF>("page_size");
    // One paragraph of 52890 characters: with their spaces, 10 words of 6, 90 of 7, 900 of 8 and
    // 5000 of 9.
    const QString long_paragraph = QStringLiteral("<p>") + words(6000) + QStringLiteral("</p>");
    QTest::newRow("a long paragraph, cut for showing") << long_paragraph << 0 << 0 << false << QSizeF();
    QTest::newRow("pages 2 to 3") << long_paragraph << 2 << 3 << false << QSizeF();
    QTest::newRow("a range past the end") << long_paragraph << 40 << 50 << false << QSizeF();
    QTest::newRow("the printer's margins") << long_paragraph << 0 << 0 << true << QSizeF();
    QString mixed = QStringLiteral("<h1>Notes</h1><ul><li>one</li><li><b>two</b></li></ul>") + html_table_of(30, 4);
    mixed += QStringLiteral("<p dir=\"rtl\">") + QString(300, QChar(0x05d0)) + QStringLiteral(" ")
             + QString(200, QChar(0x0627)) + QStringLiteral("</p><pre>\tcode\tline</pre>");
    mixed += QStringLiteral("<p>") + html_image_of(black_png_of(64)) + QStringLiteral("</p>");
    QTest::newRow("headings, lists, a table, right to left, an image") << mixed << 0 << 0 << false << QSizeF();
    // One letter under 3000 combining marks is a single cluster, with no place inside it to break
    // a line.
    QTest::newRow("combining marks") << QStringLiteral("<p>") + QString(3000, QChar(0x0301)).prepend(QLatin1Char('a'))
                                            + QStringLiteral("</p>")
                                     << 0 << 0 << false << QSizeF();
    // A document with a page size of its own is already paginated, and Qt's print scales those
    // pages to the paper instead of laying out a copy.
    QTest::newRow("a document of its own pages") << long_paragraph << 0 << 0 << false << QSizeF(500, 700);
}

void tst_note_print::prints_as_the_text_document_prints()
{
    QFETCH(QString, html);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, own_margins);
    QFETCH(QSizeF, page_size);
    if (!poppler_found())
        QSKIP("pdftotext and pdftoppm (poppler-utils) are not installed");
    QTextEdit editor;
    editor.setFont(info_document_font());
    editor.resize(600, 400);
    set_info_html_later(&editor, html);
    show_info_editor(&editor);
    if (page_size.isValid())
        editor.document()->setPageSize(page_size);
    QTemporaryDir folder;
    const QString qt_pdf = folder.filePath(QStringLiteral("qt.pdf"));
    const QString own_pdf = folder.filePath(QStringLiteral("own.pdf"));
    // The reference is printed first, so nothing print_text_document might do to the note can
    // reach it.
    print_pdf(editor, qt_pdf, false, from, to, own_margins);
    print_pdf(editor, own_pdf, true, from, to, own_margins);
    const QByteArray qt_text = run(QStringLiteral("pdftotext"), {qt_pdf, QStringLiteral("-")});
    QCOMPARE(run(QStringLiteral("pdftotext"), {own_pdf, QStringLiteral("-")}), qt_text);
    const QList<QByteArray> qt_pages = pages_of(qt_pdf, folder.filePath(QStringLiteral("qt")));
    const QList<QByteArray> own_pages = pages_of(own_pdf, folder.filePath(QStringLiteral("own")));
    QCOMPARE(own_pages.size(), qt_pages.size());
    for (int i = 0; i < qt_pages.size(); ++i)
        QVERIFY2(own_pages.at(i) == qt_pages.at(i), qPrintable(QStringLiteral("page %1 differs").arg(i + 1)));
    // Keeps the comparison from passing on nothing: the long paragraph, printed whole, must fill
    // more than one page. The other contents start with "<h1>" or "<p>a" and are let through.
    if (from == 0 && !page_size.isValid())
        QVERIFY(qt_pages.size() > 1 || !html.startsWith(QLatin1String("<p>word")));
}

// Printed, a long note shown in its editor stays laid out as far as it
// shows (its copy for the printer is laid out, not the note), unmodified,
// with no history.
void tst_note_print::printing_leaves_the_note_as_it_was()
{
    QTextEdit editor;
    editor.setFont(info_document_font());
    editor.resize(600, 400);
    set_info_html_later(&editor, QStringLiteral("<p>") + words(150000) + QStringLiteral("</p>"));
    show_info_editor(&editor);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("own.pdf"));
    print_pdf(editor, pdf, true, 0, 0, false);
    QVERIFY(QFile(pdf).size() > 0);
    int laid_out = 0;
    // A block counts with its whole length once its layout has lines; a block not laid out yet has
    // none and adds 0.
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next())
        laid_out += b.layout()->lineCount() > 0 ? b.length() : 0;
    QVERIFY2(laid_out > 0 && laid_out <= 4 * info_html_block_length_max, qPrintable(QString::number(laid_out)));
    QVERIFY(!editor.document()->isModified());
    QVERIFY(!editor.document()->isUndoAvailable());
    // Typing before and after a print is undone as typing without it.
    QTextEdit unprinted;
    // Qt joins characters typed one after another into one undo step. A print that edited the note
    // or closed that step would leave two, and one undo would then stop at "ab". The editor that
    // never printed gives the expected count, so no number is fixed here.
    for (QTextEdit *typed : {&editor, &unprinted}) {
        typed->show();
        QTest::keyClicks(typed, QStringLiteral("ab"));
        if (typed == &editor)
            print_pdf(editor, pdf, true, 0, 0, false);
        QTest::keyClicks(typed, QStringLiteral("cd"));
    }
    QCOMPARE(editor.document()->availableUndoSteps(), unprinted.document()->availableUndoSteps());
    editor.undo();
    unprinted.undo();
    QCOMPARE(editor.toPlainText().startsWith(QLatin1String("ab")),
             unprinted.toPlainText().startsWith(QLatin1String("ab")));
}

QTEST_MAIN(tst_note_print)
#include "tst_note_print.moc"
