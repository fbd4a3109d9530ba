// Info notes of every kind the bounds let through, each opened as File >
// Open does, every tab of a note shown for the first time in turn (the
// switch and its paint), each note printed to PDF as Print to PDF prints
// it, then saved: the steps a user waits for when a project of large notes
// is read.
//
//   bench_info_notes --case NAME [--runs N]     one kind
//   bench_info_notes --list                     the kinds
//   bench_info_notes --project FILE [--saved-copy OUT]
//                        the same steps on a file, its last save copied
//
// Each run opens the file afresh in the window; every step prints its line
// (step <kind>_<step> median_ms ...) and the processor time of its runs,
// and the slowest first show and the slowest PDF of a note are printed
// apart. Run one kind per
// process on one core (taskset -c CORE), a cap on its time where a kind
// may stall.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "bench_support.h"
#include "design/stored/stored_file.h"
#include "outputs/note_print.h"
#include "shell/info_document.h"
#include "shell/win_main.h"
#include "support/info_html_fixtures.h"

namespace {

struct note_kind {
    const char *name;
    const char *what;
    std::function<QStringList()> notes;
    bool sheet_first;  // a sheet before the notes, shown first
};

QString words_of(int characters)
{
    const QString words = QStringLiteral("a paragraph of words that never ends, ");
    QString text = words.repeated(characters / words.size() + 1);
    text.truncate(characters);
    return text;
}

QString numbered_words(int n)
{
    QString text;
    text.reserve(n * 8);
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("w%1 ").arg(i % 100000);
    return text;
}

QList<note_kind> kinds()
{
    return {
        {"paragraph_2m", "one paragraph of 2,000,000 characters of words",
         [] { return QStringList{QStringLiteral("<p>") + words_of(2000000) + QStringLiteral("</p>")}; }, true},
        {"paragraph_2m_unbroken", "one paragraph of 2,000,000 characters without a blank",
         [] {
             return QStringList{QStringLiteral("<p>") + QString(2000000, QLatin1Char('x')) + QStringLiteral("</p>")};
         },
         true},
        {"words_100k", "one paragraph of 100,000 words",
         [] { return QStringList{QStringLiteral("<p>") + numbered_words(100000) + QStringLiteral("</p>")}; }, true},
        {"words_200k", "one paragraph of 200,000 words",
         [] { return QStringList{QStringLiteral("<p>") + numbered_words(200000) + QStringLiteral("</p>")}; }, true},
        {"largest_table", "a table of 100 x 100 cells", [] { return QStringList{html_table_of(100, 100)}; }, true},
        {"largest_table_4", "4 notes of a table of 100 x 100 cells",
         [] {
             return QStringList() << html_table_of(100, 100) << html_table_of(100, 100) << html_table_of(100, 100)
                                  << html_table_of(100, 100);
         },
         true},
        {"table_60", "a table of 60 x 60 cells", [] { return QStringList{html_table_of(60, 60)}; }, true},
        {"line_breaks_100k", "a paragraph of 100,000 line breaks",
         [] {
             return QStringList{QStringLiteral("<p>") + QStringLiteral("a<br>").repeated(100000)
                                + QStringLiteral("</p>")};
         },
         true},
        {"line_breaks_20k", "a paragraph of 20,000 line breaks",
         [] {
             return QStringList{QStringLiteral("<p>") + QStringLiteral("a<br>").repeated(20000)
                                + QStringLiteral("</p>")};
         },
         true},
        {"paragraph_behind_16", "a paragraph of 1,920 KiB of words behind a sheet",
         [] { return QStringList{QStringLiteral("<p>") + words_of(120 * 16 * 1024) + QStringLiteral("</p>")}; }, true},
        {"table_documents_19", "19 notes of a table of 1,000 cells",
         [] {
             QStringList notes;
             for (int i = 0; i < 19; ++i)
                 notes << html_table_of(40, 25);
             return notes;
         },
         true},
        {"paragraphs_40k", "40,000 short paragraphs",
         [] { return QStringList{QStringLiteral("<p>a short line of a note</p>").repeated(40000)}; }, true},
        {"spans_20k", "a paragraph of 20,000 spans of their own colours",
         [] {
             QString html = QStringLiteral("<p>");
             for (int i = 0; i < 20000; ++i)
                 html +=
                     QStringLiteral("<span style=\"color:#%1;\">w%2</span> ").arg(i, 6, 16, QLatin1Char('0')).arg(i);
             return QStringList{html + QStringLiteral("</p>")};
         },
         true},
        {"paragraph_2m_alone", "one paragraph of 2,000,000 characters of words, the project's only document",
         [] { return QStringList{QStringLiteral("<p>") + words_of(2000000) + QStringLiteral("</p>")}; }, false},
        {"right_to_left_100k", "100,000 characters of Hebrew and Arabic each after a right-to-left override",
         [] { return QStringList{QString::fromUtf8("\u202e\u05d0\u0627").repeated(33333)}; }, true},
        {"hebrew_100k", "100,000 characters of Hebrew and blanks",
         [] { return QStringList{QString::fromUtf8("\u05d0\u05d1\u05d2\u05d3 ").repeated(20000)}; }, true},
        {"combining_100k", "a letter with 100,000 combining marks",
         [] { return QStringList{QStringLiteral("a") + QString(100000, QChar(0x0301))}; }, true},
        {"unbroken_100k", "one paragraph of 100,000 characters without a blank",
         [] { return QStringList{QStringLiteral("<p>") + QString(100000, QLatin1Char('x')) + QStringLiteral("</p>")}; },
         true},
        {"tabs_300k", "preformatted text of 300,000 tabs",
         [] {
             return QStringList{QStringLiteral("<pre>") + QString(300000, QLatin1Char('\t'))
                                + QStringLiteral("</pre>")};
         },
         true},
        {"image_bomb_16000", "a PNG of 16000 x 16000 pixels in 31 KB",
         [] { return QStringList{QStringLiteral("<p>x</p>") + html_image_of(black_png_of(16000))}; }, true},
        {"span_documents_200", "200 notes of a paragraph of 3,990 spans",
         [] {
             QString html = QStringLiteral("<p>");
             for (int i = 0; i < 3990; ++i)
                 html +=
                     QStringLiteral("<span style=\"color:#%1;\">w%2</span> ").arg(i, 6, 16, QLatin1Char('0')).arg(i);
             html += QStringLiteral("</p>");
             QStringList notes;
             for (int i = 0; i < 200; ++i)
                 notes << html;
             return notes;
         },
         true},
    };
}

QByteArray project_of(const QStringList &notes, bool sheet_first)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                      "<ardvinproject version=\"1.4.5\">\n";
    if (sheet_first)
        text += "  <document name=\"Schematic 1\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                "organization=\"\" title=\"\" docnum=\"\" rev=\"\" date=\"\">\n  </document>\n";
    for (int i = 0; i < notes.size(); ++i)
        text += "  <document name=\"Info " + QByteArray::number(i + 1) + "\" type=\"txt\" html=\""
                + notes.at(i).toHtmlEscaped().toUtf8() + "\" />\n";
    return pack_stored_text(text + "</ardvinproject>\n");
}

double cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

void print_cpu(const QString &step, const std::vector<double> &ms)
{
    std::printf("step %s processor median_ms %.1f max_ms %.1f runs %d\n", qPrintable(step), median(ms),
                ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()), int(ms.size()));
    std::fflush(stdout);
}

// The steps on the file, named name; the last file saved is copied to
// saved_copy where one is named.
int run_file(bench_window &bench, const QString &name, const QString &path, int runs, const QString &saved_copy)
{
    std::vector<double> open_ms;
    std::vector<double> show_ms;  // the slowest first show of a run
    std::vector<double> all_ms;   // open, every note shown and printed, save
    std::vector<double> save_ms;
    std::vector<double> pdf_ms;  // the slowest PDF of a note of a run
    bool ok = true;
    for (int run = 0; run < runs && ok; ++run) {
        const double start = cpu_ms();
        ok = bench.open(path);
        QCoreApplication::processEvents();
        const double opened = cpu_ms();
        open_ms.push_back(opened - start);
        QTabWidget *tabs = bench.window()->tab_widget;
        double slowest = 0;
        for (int i = 0; ok && tabs && i < tabs->count(); ++i) {
            if (i == tabs->currentIndex() && i > 0)
                continue;
            const double from = cpu_ms();
            tabs->setCurrentIndex(i);
            tabs->currentWidget()->repaint();
            QCoreApplication::processEvents();
            slowest = std::max(slowest, cpu_ms() - from);
        }
        show_ms.push_back(slowest);
        double slowest_pdf = 0;
        for (int i = 0; ok && tabs && i < tabs->count(); ++i) {
            auto *info = qobject_cast<info_document *>(tabs->widget(i));
            if (!info)
                continue;
            QTextEdit *editor = info->editor();
            const double from = cpu_ms();
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(bench.temp_path(QStringLiteral("note.pdf")));
            print_text_document(*editor->document(), printer);
            slowest_pdf = std::max(slowest_pdf, cpu_ms() - from);
        }
        pdf_ms.push_back(slowest_pdf);
        const double before_save = cpu_ms();
        ok = ok && bench.window()->save_to_file(bench.temp_path(QStringLiteral("saved.tvn")));
        save_ms.push_back(cpu_ms() - before_save);
        all_ms.push_back(cpu_ms() - start);
        bench.close();
        QCoreApplication::processEvents();
    }
    print_cpu(name + QStringLiteral("_open"), open_ms);
    print_cpu(name + QStringLiteral("_first_show"), show_ms);
    print_cpu(name + QStringLiteral("_pdf"), pdf_ms);
    print_cpu(name + QStringLiteral("_save"), save_ms);
    print_cpu(name + QStringLiteral("_open_show_save"), all_ms);
    std::printf("# %s %s, boxes answered %d\n", qPrintable(name), ok ? "read and saved" : "FAILED",
                bench.boxes_answered());
    print_peak_rss();
    if (ok && !saved_copy.isEmpty()) {
        QFile::remove(saved_copy);
        ok = QFile::copy(bench.temp_path(QStringLiteral("saved.tvn")), saved_copy);
    }
    return ok ? 0 : 1;
}

int run_kind(const note_kind &k, int runs)
{
    bench_window bench;
    const QString path = bench.temp_path(QStringLiteral("notes.tvn"));
    {
        QFile f(path);
        const QByteArray bytes = project_of(k.notes(), k.sheet_first);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 2;
    }
    std::printf("# %s: %s\n", k.name, k.what);
    return run_file(bench, QLatin1String(k.name), path, runs, QString());
}

}  // namespace

int main(int argc, char **argv)
{
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    const bench_options options = parse_bench_options(argc, argv);
    QString wanted;
    QString saved_copy;
    for (int i = 0; i < options.extra.size(); ++i) {
        if (options.extra.at(i) == QLatin1String("--saved-copy") && i + 1 < options.extra.size())
            saved_copy = QFileInfo(options.extra.at(++i)).absoluteFilePath();
        if (options.extra.at(i) == QLatin1String("--list")) {
            for (const note_kind &k : kinds())
                std::printf("%s\t%s\n", k.name, k.what);
            return 0;
        }
        if (options.extra.at(i) == QLatin1String("--case") && i + 1 < options.extra.size())
            wanted = options.extra.at(++i);
    }
    if (!options.project.isEmpty()) {
        const QString path = QFileInfo(options.project).absoluteFilePath();
        bench_window bench;
        return run_file(bench, QStringLiteral("project"), path, options.runs, saved_copy);
    }
    for (const note_kind &k : kinds())
        if (wanted == QLatin1String(k.name))
            return run_kind(k, options.runs);
    std::fprintf(stderr, "bench_info_notes: name a kind with --case (--list lists them)\n");
    return 2;
}
