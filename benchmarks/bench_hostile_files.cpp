// Files that once stalled the program, each kind generated at 1, 4 and 16
// times a base size and opened through the program's own path, so that a
// cost that grows faster than the file shows: the step of a kind at 16
// times its base should take about 16 times as long as at 1.
//
// Kinds (see --list): Info documents of many line breaks, of many list
// items, with a cell of huge spans, a flat table and one long paragraph
// (shown, and behind a sheet); many Info documents, and many of one large
// table (opened, then each tab shown for the first time); a long element name; many sheets (opened,
// closed, and opened again over the same project open); many long texts on
// a sheet and on the board's copper (where every pair of them is tested
// for touching); a large file that is not a stored file, on its own and in
// the symbol library the library browser lists; the XML editor on a large
// text of comments and on one long line.
//
// Every size is measured in a process of its own (this program again, with
// --child), stopped once it has taken longer than the cap; the larger sizes
// of that kind are then skipped, since they would only take longer.
//   --kinds A,B,...  only these kinds (default: all)
//   --scales 1,4,16  the multiples of the base size (default 1,4,16)
//   --cap S          seconds one size may take, all its runs together
//                    (default 120)
//   --list           prints the kinds with their base sizes and stops
//   --runs N         timed runs of every size (default 5)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include "bench_support.h"
#include "design/program_state.h"
#include "design/stored_file.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_add_component.h"
#include "editors/win_xml_editor.h"
#include "shell/win_main.h"

namespace {

// How a kind's file reaches the program.
enum class way {
    open,      // File > Open of the stored file, until the window has painted
    close,     // closing all documents of the stored file, opened before
    reopen,    // File > Open of the stored file over the same file open
    browse,    // the library browser on a symbol library holding the file
    xml_edit,  // the XML editor opening the stored file
    tabs       // File > Open, then the first switch to each tab in turn
};

struct kind {
    const char *name;
    const char *what;  // what count means
    int base;          // count at 1 times
    way how;
    bool packed;  // the text is packed into the container; else the bytes as they are
    std::function<QByteArray(int count)> make;
};

const QByteArray project_head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                                "<ardvinproject version=\"1.4.5\">\n";
const QByteArray project_tail = "</ardvinproject>\n";

QByteArray sheet_head(const QByteArray &name)
{
    return "  <document name=\"" + name
           + "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" title=\"\" "
             "docnum=\"\" rev=\"\" date=\"\">\n";
}

// A project of one Info document holding html.
QByteArray info_project(const QString &html)
{
    return project_head + "  <document name=\"Info 1\" type=\"txt\" html=\"" + html.toHtmlEscaped().toUtf8() + "\" />\n"
           + project_tail;
}

QByteArray repeated(const QByteArray &piece, int count)
{
    QByteArray text;
    text.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// One paragraph of about n KiB of words.
QString long_paragraph(int n)
{
    const QString words = QStringLiteral("a paragraph of words that never ends, ");
    return "<p>" + words.repeated(n * 1024 / words.size()) + "</p>";
}

// A project of one document (its start tag given) holding n texts of the
// longest length a text may have, one over the other.
QByteArray long_texts(const QByteArray &document, const QByteArray &layer, int n)
{
    const QByteArray line = "    <text layer=\"" + layer + "\" point1=\"0,0\" text=\"" + QByteArray(4000, 'W')
                            + "\" height=\"10\" bold=\"N\" italic=\"N\" textposition=\"R\" textmirror=\"N\" />\n";
    return project_head + document + repeated(line, n) + "  </document>\n" + project_tail;
}

// Bytes that are no stored file: no block header, nothing that unpacks.
QByteArray not_a_stored_file(int mib)
{
    QByteArray line = "This is a plain text and no stored file of the program. 0123456789\n";
    QByteArray bytes;
    bytes.reserve(mib * 1024 * 1024 + line.size());
    while (bytes.size() < mib * 1024 * 1024)
        bytes += line;
    bytes.truncate(mib * 1024 * 1024);
    return bytes;
}

// A project of a sheet, shown first, and n Info documents, each holding html.
QByteArray info_documents(const QString &html, int n)
{
    QByteArray text = project_head + sheet_head("Schematic 1") + "  </document>\n";
    const QByteArray quoted = html.toHtmlEscaped().toUtf8();
    for (int i = 1; i <= n; ++i)
        text += "  <document name=\"Info " + QByteArray::number(i) + "\" type=\"txt\" html=\"" + quoted + "\" />\n";
    return text + project_tail;
}

// A table of the rows and columns, each cell holding its place.
QString table_html(int rows, int columns)
{
    QString html = QStringLiteral("<table border=\"1\">");
    for (int r = 0; r < rows; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c)
            html += QStringLiteral("<td>R%1 C%2</td>").arg(r).arg(c);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QByteArray many_sheets(int n)
{
    QByteArray text = project_head;
    for (int i = 1; i <= n; ++i)
        text += sheet_head("Schematic " + QByteArray::number(i)) + "  </document>\n";
    return text + project_tail;
}

const QList<kind> &kinds()
{
    static const QList<kind> table = {
        {"info_line_breaks", "line breaks", 2000, way::open, true,
         [](int n) { return info_project("<p>" + QString(QStringLiteral("a<br>")).repeated(n) + "</p>"); }},
        {"info_list_items", "list items", 2000, way::open, true,
         [](int n) { return info_project("<ul>" + QString(QStringLiteral("<li>a</li>")).repeated(n) + "</ul>"); }},
        {"info_cell_spans", "rows and columns spanned by one cell", 2000, way::open, true,
         [](int n) {
             return info_project(
                 QStringLiteral("<table><tr><td rowspan=\"%1\" colspan=\"%1\">a</td></tr></table>").arg(n));
         }},
        {"info_flat_table", "cells of a square table", 1600, way::open, true,
         [](int n) {
             const int side = int(std::lround(std::sqrt(double(n))));
             const QString row = "<tr>" + QString(QStringLiteral("<td>a</td>")).repeated(side) + "</tr>";
             return info_project("<table>" + row.repeated(side) + "</table>");
         }},
        {"info_long_paragraph", "KiB of words in one paragraph", 120, way::open, true,
         [](int n) { return info_project(long_paragraph(n)); }},
        {"info_long_paragraph_behind", "KiB of words in one paragraph, behind a sheet", 120, way::open, true,
         [](int n) {
             QByteArray text = info_project(long_paragraph(n));
             return text.insert(project_head.size(), sheet_head("Schematic 1") + "  </document>\n");
         }},
        {"many_info_documents", "Info documents", 1250, way::open, true,
         [](int n) { return info_documents(QStringLiteral("<p>Notes</p>"), n); }},
        {"info_table_documents", "Info documents of a table of 1,000 cells, each tab shown", 19, way::tabs, true,
         [](int n) { return info_documents(table_html(40, 25), n); }},
        {"info_largest_table", "Info documents of a table of 10,000 cells, each tab shown", 1, way::tabs, true,
         [](int n) { return info_documents(table_html(100, 100), n); }},
        {"long_element_name", "characters of an element name", 16384, way::open, true,
         [](int n) {
             return project_head + sheet_head("Schematic 1") + "    <" + QByteArray(n, 'a') + " />\n  </document>\n"
                    + project_tail;
         }},
        {"many_sheets", "sheets", 200, way::open, true, many_sheets},
        {"many_sheets_close", "sheets closed", 200, way::close, true, many_sheets},
        {"many_sheets_reopen", "sheets closed and opened again", 200, way::reopen, true, many_sheets},
        {"long_texts", "texts of 4000 characters on a sheet", 125, way::open, true,
         [](int n) { return long_texts(sheet_head("Schematic 1"), "Normal", n); }},
        {"long_copper_texts", "texts of 4000 characters on the board's copper", 125, way::open, true,
         [](int n) {
             return long_texts("  <document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n", "CopperTop", n);
         }},
        {"not_stored_file", "MiB of plain text", 4, way::open, false, not_a_stored_file},
        {"library_folder", "MiB of plain text in a symbol file", 4, way::browse, false, not_a_stored_file},
        {"xml_editor_comments", "KiB of comment lines", 1024, way::xml_edit, true,
         [](int n) {
             const QByteArray line = "<!-- a comment line of sixty-four characters, kept as it is -->\n";
             return project_head + repeated(line, n * 1024 / line.size()) + project_tail;
         }},
        {"xml_editor_long_line", "KiB on one line", 256, way::xml_edit, true,
         [](int n) {
             const QByteArray node = "<node index=\"0\" point=\"0,0\" />";
             QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ardvinproject version=\"1.4.5\">"
                               + sheet_head("Schematic 1").trimmed();
             text += repeated(node, n * 1024 / node.size());
             return text + "</document></ardvinproject>\n";
         }},
    };
    return table;
}

const kind *find_kind(const QString &name)
{
    for (const kind &k : kinds())
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

[[noreturn]] void fail(const QString &text)
{
    std::fprintf(stderr, "bench_hostile_files: %s\n", qPrintable(text));
    std::exit(2);
}

bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// One size of one kind, in this process.
int run_child(const kind &k, int scale, int runs)
{
    bench_window bench;
    const int count = k.base * scale;
    const QByteArray content = k.make(count);
    const QByteArray bytes = k.packed ? pack_stored_text(content) : content;
    const QString step = QStringLiteral("%1_x%2").arg(QLatin1String(k.name)).arg(scale);
    QString path = bench.temp_path(QStringLiteral("hostile.tvn"));
    bool ok = true;
    switch (k.how) {
    case way::open: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        time_step(
            step, runs,
            [&] {
                ok = bench.open(path);
                QCoreApplication::processEvents();
            },
            [&] { bench.close(); });
        break;
    }
    case way::tabs: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        // The processor time of a switch too: on a busy machine the time
        // that passes says little of one switch.
        double slowest = 0;
        double slowest_cpu = 0;
        const auto cpu_ms = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
        };
        time_step(
            step, runs,
            [&] {
                ok = bench.open(path);
                QCoreApplication::processEvents();
                QTabWidget *tabs = bench.window()->tab_widget;
                for (int i = 1; ok && tabs && i < tabs->count(); ++i) {
                    QElapsedTimer one;
                    one.start();
                    const double cpu_before = cpu_ms();
                    tabs->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    slowest = std::max(slowest, one.nsecsElapsed() / 1e6);
                    slowest_cpu = std::max(slowest_cpu, cpu_ms() - cpu_before);
                }
            },
            [&] {}, [&] { bench.close(); });
        print_note(QStringLiteral("%1 x%2: slowest first switch to a tab %3 ms (processor %4 ms)")
                       .arg(QLatin1String(k.name))
                       .arg(scale)
                       .arg(slowest, 0, 'f', 1)
                       .arg(slowest_cpu, 0, 'f', 1));
        break;
    }
    case way::close:
    case way::reopen: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        const auto open_shown = [&] {
            ok = bench.open(path) && ok;
            QCoreApplication::processEvents();
        };
        time_step(
            step, runs,
            [&] {
                if (k.how == way::close)
                    bench.close();
                else
                    open_shown();
                QCoreApplication::processEvents();
            },
            open_shown, [&] { bench.close(); });
        break;
    }
    case way::browse: {
        const QString library = bench.temp_path(QStringLiteral("SDT"));
        QDir().mkpath(library);
        path = library + QStringLiteral("/large.ssf");
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        symbol_library_dir = library;
        // Insert Component on a sheet lists the symbols with their devices.
        bench.window()->file_new_prj();
        time_step(step, runs, [&] {
            win_add_component browser(bench.window(), standard_dialog_flags(), 0);
            ok = browser.symbol_mode != 0;
        });
        break;
    }
    case way::xml_edit: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        std::unique_ptr<win_xml_editor> editor;
        time_step(
            step, runs,
            [&] {
                ok = editor->open_path(path, 1);
                QCoreApplication::processEvents();
            },
            [&] {
                editor = std::make_unique<win_xml_editor>(nullptr, standard_dialog_flags());
                editor->resize(1200, 900);
                // Not modal here: the box watch closes any modal window.
                editor->setModal(false);
                editor->setAttribute(Qt::WA_DontShowOnScreen);
                editor->show();
                QCoreApplication::processEvents();
            },
            [&] {
                editor->edit->document()->setModified(false);
                editor.reset();
            });
        break;
    }
    }
    print_note(QStringLiteral("%1 x%2: %3 %4, file of %5 bytes (%6 bytes of text); %7, boxes answered %8")
                   .arg(QLatin1String(k.name))
                   .arg(scale)
                   .arg(count)
                   .arg(QLatin1String(k.what))
                   .arg(bytes.size())
                   .arg(content.size())
                   .arg(ok ? QStringLiteral("read") : QStringLiteral("refused"))
                   .arg(bench.boxes_answered()));
    print_peak_rss();
    return 0;
}

QList<int> parse_scales(const QString &text)
{
    QList<int> scales;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int s = part.toInt(&ok);
        if (!ok || s < 1 || s > 1024)
            fail(QStringLiteral("--scales takes multiples from 1 to 1024, as in 1,4,16"));
        scales.append(s);
    }
    if (scales.isEmpty())
        fail(QStringLiteral("--scales names no multiple"));
    return scales;
}

QString value_after(const QStringList &args, const QString &flag)
{
    const int at = args.indexOf(flag);
    if (at < 0)
        return QString();
    if (at + 1 >= args.size())
        fail(flag + QStringLiteral(" needs a value"));
    return args.at(at + 1);
}

// The median of the step line a child printed; negative when there is none.
double median_of(const QByteArray &output)
{
    static const QRegularExpression line(QStringLiteral("^step \\S+ median_ms ([0-9.]+) "),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(output));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

}  // namespace

int main(int argc, char *argv[])
{
    const bench_options options = parse_bench_options(argc, argv);
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    const QStringList &args = options.extra;

    if (args.contains(QStringLiteral("--list"))) {
        for (const kind &k : kinds())
            std::printf("%-22s base %d %s\n", k.name, k.base, k.what);
        return 0;
    }
    const int child = args.indexOf(QStringLiteral("--child"));
    if (child >= 0) {
        const kind *k = find_kind(args.value(child + 1));
        const int scale = args.value(child + 2).toInt();
        if (!k || scale < 1)
            fail(QStringLiteral("--child takes a kind and a multiple"));
        return run_child(*k, scale, options.runs);
    }

    QList<const kind *> chosen;
    const QString named = value_after(args, QStringLiteral("--kinds"));
    if (named.isEmpty()) {
        for (const kind &k : kinds())
            chosen.append(&k);
    } else {
        for (const QString &name : named.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const kind *k = find_kind(name);
            if (!k)
                fail(QStringLiteral("no kind ") + name + QStringLiteral(" (see --list)"));
            chosen.append(k);
        }
    }
    const QString scales_text = value_after(args, QStringLiteral("--scales"));
    const QList<int> scales = parse_scales(scales_text.isEmpty() ? QStringLiteral("1,4,16") : scales_text);
    const QString cap_text = value_after(args, QStringLiteral("--cap"));
    bool cap_ok = true;
    const double cap_s = cap_text.isEmpty() ? 120 : cap_text.toDouble(&cap_ok);
    if (!cap_ok || !(cap_s > 0))
        fail(QStringLiteral("--cap takes a number of seconds above 0"));

    int status = 0;
    for (const kind *k : chosen) {
        QList<QPair<int, double>> medians;
        for (int scale : scales) {
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--child"), QLatin1String(k->name), QString::number(scale),
                           QStringLiteral("--runs"), QString::number(options.runs)});
            QElapsedTimer clock;
            clock.start();
            const bool finished = process.waitForFinished(int(cap_s * 1000));
            if (!finished) {
                process.kill();
                process.waitForFinished(-1);
                std::printf("# %s x%d: stopped after the cap of %g s; larger sizes skipped\n", k->name, scale, cap_s);
                std::fflush(stdout);
                status = 1;
                break;
            }
            const QByteArray output = process.readAllStandardOutput();
            std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
            std::fflush(stdout);
            if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
                std::printf("# %s x%d: the measurement failed (exit %d)\n", k->name, scale, process.exitCode());
                status = 1;
                break;
            }
            medians.append({scale, median_of(output)});
        }
        // Each size against the first: linear growth gives the ratio of the sizes.
        if (medians.size() > 1 && medians.first().second > 0) {
            QString growth;
            for (int i = 1; i < medians.size(); ++i)
                growth += QStringLiteral(" x%1/x%2 %3 (linear %4)")
                              .arg(medians[i].first)
                              .arg(medians.first().first)
                              .arg(medians[i].second / medians.first().second, 0, 'f', 1)
                              .arg(double(medians[i].first) / medians.first().first, 0, 'g', 3);
            print_note(QLatin1String(k->name) + QStringLiteral(" growth:") + growth);
        }
    }
    return status;
}
