// Files that once stalled the program, each kind generated at 1, 4 and 16
// times a base size and taken through the program's own paths, so that a
// cost that grows faster than the file shows: the step of a kind at 16
// times its base should take about 16 times as long as at 1. The kinds are
// listed with --list; their generators are in hostile_kinds_*.cpp.
//
// Two ways of measuring:
//
// The table: --cell KIND SCALE FORM takes one kind at one multiple of its
// base, in the form "writer" (as the program writes it) or "loose" (the same
// document re-indented, its values in single quotes), through every step a
// user takes (hostile_chain.h lists them and the lines printed), once each,
// with the processor time, the time that passes and the peak memory of each
// step. --check-form first checks that the loose text is the same document;
// --leave-out A,B leaves those steps out (a step that hung before);
// --step-limit S ends the process once a step has taken S seconds of
// processor time (the last "start" line names the step).
// run_hostile_table.sh runs every cell in a process of its own, pinned to a
// core, with a time limit, and prints the table.
//
// The kind's own step, timed in runs: without --cell every size of the
// chosen kinds is measured in a process of its own (this program again,
// with --child), stopped once it has taken longer than the cap; the larger
// sizes of that kind are then skipped, since they would only take longer.
//   --kinds A,B,...  only these kinds (default: all)
//   --scales 1,4,16  the multiples of the base size (default 1,4,16)
//   --cap S          seconds one size may take, all its runs together
//                    (default 120)
//   --list           prints the kinds with their base sizes and stops
//   --runs N         timed runs of every size (default 5)
//   --after-open     for the kinds opened from File > Open, then also the
//                    steps on the opened project: the insulation check and
//                    the Gerber and drill files of its board and Update
//                    Netlist (where it has one), edits of its board (its
//                    last object on a node moved aside and back, then a via
//                    added apart from all else moved so, the nets and
//                    groups found after each move) and a save (steps
//                    <kind>_x<scale>_check, _gerber, _netlist, _edit,
//                    _edit_apart and _save)

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

#include "bench_support.h"
#include "hostile_chain.h"
#include "hostile_kinds.h"
#include "hostile_measure.h"
#include "hostile_ways.h"

using namespace hostile;

namespace {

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
    const int cell = args.indexOf(QStringLiteral("--cell"));
    if (cell >= 0) {
        const kind *k = find_kind(args.value(cell + 1));
        const int scale = args.value(cell + 2).toInt();
        const QString form_name = args.value(cell + 3);
        if (!k || scale < 1 || (form_name != QLatin1String("writer") && form_name != QLatin1String("loose")))
            fail(QStringLiteral("--cell takes a kind, a multiple and a form (writer or loose)"));
        return run_cell(*k, scale, form_name == QLatin1String("writer") ? form::writer : form::loose,
                        args.contains(QStringLiteral("--check-form")),
                        value_after(args, QStringLiteral("--leave-out")).split(QLatin1Char(','), Qt::SkipEmptyParts),
                        value_after(args, QStringLiteral("--step-limit")).toInt());
    }
    const int child = args.indexOf(QStringLiteral("--child"));
    if (child >= 0) {
        const kind *k = find_kind(args.value(child + 1));
        const int scale = args.value(child + 2).toInt();
        if (!k || scale < 1)
            fail(QStringLiteral("--child takes a kind and a multiple"));
        return run_way_child(*k, scale, options.runs, args.contains(QStringLiteral("--after-open")));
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

    const bool after_open = args.contains(QStringLiteral("--after-open"));
    int status = 0;
    for (const kind *k : chosen) {
        QList<QPair<int, double>> medians;
        for (int scale : scales) {
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList child_args = {QStringLiteral("--child"), QLatin1String(k->name), QString::number(scale),
                                      QStringLiteral("--runs"), QString::number(options.runs)};
            if (after_open)
                child_args.append(QStringLiteral("--after-open"));
            process.start(QCoreApplication::applicationFilePath(), child_args);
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
