// The generated dense board: a small one and the full one read back through
// the program's reader with the sheets, the board and the Info document;
// the counts lie where a dense board of that size has them; each net is one
// copper group and the ground net also has its four hatched planes, whose
// stored hatch is the one a fill gives now; no ratsnest line is left; the
// insulation check at 0.2 mm finds nothing (and at a larger clearance does
// find something, so that it looked at all); the sheets' netlist gives
// every pad the net it has; the same seed gives the same bytes, another
// seed other bytes; and what it cannot build it says. With the ground left
// to its planes, the ground net alone falls apart into copper groups, and
// the ratsnest joins them as the literal tree does.

#include <QtTest>

#include "board_fixture.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/component_links.h"
#include "design/board/ground_plane_fill.h"
#include "design/board/netlist.h"
#include "design/board/ratsnest.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/xml_sax_handler.h"
#include "support/test_support.h"
#include "tools/library_maker/dense_board.h"
#include "tools/library_maker/library_files.h"

namespace {

QString library_root()
{
    return source_dir() + QStringLiteral("/Library");
}

QByteArray bytes_of(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool open_project(const QString &path)
{
    close_all_documents();
    xml_sax_handler reader;
    return reader.parse_file(path, false) && file_type == file_project;
}

scene_data *scene_of(const view_data *view)
{
    for (const document_record &d : open_documents())
        if (d.view == view)
            return d.scene;
    return nullptr;
}

// The board of the open project made current, its components linked and
// its copper nets computed.
view_data *current_board()
{
    link_components_to_footprints();
    view_data *board = board_record();
    if (board)
        set_current_data(board, scene_of(board));
    return board;
}

struct board_counts {
    int footprints = 0, pads = 0, tracks = 0, vias = 0, planes = 0, hatched_planes = 0, outlines = 0, silk_texts = 0,
        ground_pads = 0;
    QSet<qint32> nets;
};

board_counts count_board(const view_data *board, const scene_data *scene)
{
    board_counts c;
    c.footprints = board->components.size();
    for (const object_data *o : scene->object_list) {
        switch (o->kind) {
        case kind_pad:
            ++c.pads;
            c.nets.insert(o->node1->net);
            break;
        case kind_wire:
            c.tracks += is_copper(o);
            break;
        case kind_via:
            ++c.vias;
            break;
        case kind_groundplane:
            ++c.planes;
            c.hatched_planes += o->text == QLatin1String("GND") && o->lines.size() > 100;
            break;
        case kind_rectangle:
            c.outlines += o->layer == layer_board;
            break;
        case kind_text:
            c.silk_texts += o->layer == layer_silk_top;
            break;
        default:
            break;
        }
    }
    return c;
}

}  // namespace

class tst_dense_board : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { close_all_documents(); }
    void opens_whole_with_its_counts_data();
    void opens_whole_with_its_counts();
    void each_net_is_one_copper_group_data();
    void each_net_is_one_copper_group();
    void insulation_check_finds_nothing_at_its_clearance_data();
    void insulation_check_finds_nothing_at_its_clearance();
    void insulation_checks_match_the_literal_ones_data();
    void insulation_checks_match_the_literal_ones();
    void insulation_check_of_the_full_board_marks_every_pair_of_the_index();
    void sheets_give_every_pad_its_net_data();
    void sheets_give_every_pad_its_net();
    void the_seed_decides_the_bytes();
    void ground_by_planes_leaves_the_ground_to_the_ratsnest();
    void refuses_what_it_cannot_build_data();
    void refuses_what_it_cannot_build();

private:
    test_environment env;
    QMap<QString, dense_board_figures> written;  // path -> what the generator said
    void rows();
};

void tst_dense_board::initTestCase()
{
    prepare_library_writing();
    for (const double scale : {0.05, 1.0}) {
        const QString path = env.path() + QStringLiteral("/dense_%1.tvn").arg(scale);
        QString error;
        dense_board_figures figures;
        QVERIFY2(write_dense_board(library_root(), 1, scale, path, &error, &figures), qPrintable(error));
        written.insert(path, figures);
    }
}

void tst_dense_board::rows()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("scale");
    for (const double scale : {0.05, 1.0})
        QTest::newRow(scale < 1 ? "small" : "full") << env.path() + QStringLiteral("/dense_%1.tvn").arg(scale) << scale;
}

void tst_dense_board::opens_whole_with_its_counts_data()
{
    rows();
}

void tst_dense_board::opens_whole_with_its_counts()
{
    QFETCH(QString, path);
    QFETCH(double, scale);
    QVERIFY(open_project(path));
    const QList<document_record> documents = open_documents(true);
    const dense_board_figures figures = written.value(path);
    QCOMPARE(documents.size(), figures.sheets + 2);
    for (int i = 0; i < figures.sheets; ++i)
        QCOMPARE(documents.at(i).kind, int(document_sheet));
    QCOMPARE(documents.at(figures.sheets).kind, int(document_board));
    QCOMPARE(documents.last().kind, int(document_info));
    QVERIFY(documents.last().html.contains(QLatin1String("clearance of 0.2 mm")));

    view_data *board = current_board();
    QVERIFY(board);
    const board_counts c = count_board(board, current_scene_data);
    // What the generator reported is what the file holds.
    QCOMPARE(c.footprints, figures.footprints);
    QCOMPARE(c.pads, figures.pads);
    QCOMPARE(c.tracks, figures.tracks);
    QCOMPARE(c.vias, figures.vias);
    QCOMPARE(c.nets.size(), figures.nets);
    QVERIFY(!c.nets.contains(0));
    QCOMPARE(c.planes, 4);
    QCOMPARE(c.hatched_planes, 4);
    QCOMPARE(c.outlines, 1);
    QCOMPARE(c.silk_texts, 1);
    // And the shape of a dense board: at full scale about 2000 footprints,
    // 6000 pads, 20000 tracks, 3000 vias and 500 nets, a tenth of the pads
    // on ground.
    const double n = 2000 * scale;
    QVERIFY2(c.footprints >= 0.95 * n && c.footprints <= 1.05 * n, qPrintable(QString::number(c.footprints)));
    QVERIFY2(c.pads >= 2.8 * c.footprints && c.pads <= 3.2 * c.footprints, qPrintable(QString::number(c.pads)));
    QVERIFY2(c.tracks >= 2.8 * c.pads && c.tracks <= 3.8 * c.pads, qPrintable(QString::number(c.tracks)));
    QVERIFY2(c.vias >= 0.4 * c.pads && c.vias <= 0.65 * c.pads, qPrintable(QString::number(c.vias)));
    QVERIFY2(c.nets.size() >= c.pads / 15 && c.nets.size() <= c.pads / 6, qPrintable(QString::number(c.nets.size())));
    QVERIFY2(figures.ground_pads >= 0.08 * c.pads && figures.ground_pads <= 0.13 * c.pads,
             qPrintable(QString::number(figures.ground_pads)));
    int components = 0;
    for (const view_data *sheet : sheet_records())
        components += sheet->components.size();
    QCOMPARE(components, c.footprints);
}

void tst_dense_board::each_net_is_one_copper_group_data()
{
    rows();
}

void tst_dense_board::each_net_is_one_copper_group()
{
    QFETCH(QString, path);
    QVERIFY(open_project(path));
    QVERIFY(current_board());
    compute_board_connectivity();
    number_copper_groups();
    QHash<qint32, QSet<qint32>> groups_of_net;
    QHash<qint32, QSet<qint32>> nets_of_group;
    qint32 ground = 0;
    int pads_of_ground = 0;
    for (const object_data *o : current_scene_data->object_list) {
        if (!is_copper(o) || o->kind == kind_groundplane)
            continue;
        QVERIFY2(o->net > 0, qPrintable(QStringLiteral("copper of net %1 at %2,%3")
                                            .arg(o->net)
                                            .arg(o->rect.center().x())
                                            .arg(o->rect.center().y())));
        groups_of_net[o->net].insert(o->group);
        nets_of_group[o->group].insert(o->net);
    }
    for (auto it = groups_of_net.cbegin(); it != groups_of_net.cend(); ++it)
        QVERIFY2(it.value().size() == 1,
                 qPrintable(QStringLiteral("net %1 in %2 groups").arg(it.key()).arg(it->size())));
    for (auto it = nets_of_group.cbegin(); it != nets_of_group.cend(); ++it)
        QVERIFY2(it.value().size() == 1, qPrintable(QStringLiteral("group %1 joins nets").arg(it.key())));
    // The planes belong to the ground net, the one with the most pads.
    QHash<qint32, int> pads_by_net;
    for (const object_data *o : current_scene_data->object_list) {
        if (o->kind == kind_pad && ++pads_by_net[o->node1->net] > pads_of_ground) {
            pads_of_ground = pads_by_net.value(o->node1->net);
            ground = o->node1->net;
        }
    }
    // Each plane's stored hatch is the one a fill on the ground net gives.
    for (object_data *o : current_scene_data->object_list) {
        if (o->kind != kind_groundplane)
            continue;
        QCOMPARE(o->text, QStringLiteral("GND"));
        QCOMPARE(qint32(o->penwidth), dense_board_clearance);
        const QVector<QPoint> stored = o->lines;
        ground_plane_fill(o, ground);
        QVERIFY(o->lines == stored);
    }
    int largest_other = 0;
    for (auto it = pads_by_net.cbegin(); it != pads_by_net.cend(); ++it) {
        if (it.key() != ground)
            largest_other = std::max(largest_other, it.value());
    }
    QVERIFY2(largest_other >= 3 && largest_other <= 20, qPrintable(QString::number(largest_other)));
    for (auto it = pads_by_net.cbegin(); it != pads_by_net.cend(); ++it)
        QVERIFY2(it.key() == ground || it.value() >= 3, qPrintable(QStringLiteral("net %1").arg(it.key())));
    rebuild_ratsnest();
    QCOMPARE(ratsnest_lines.size(), 0);
}

void tst_dense_board::insulation_check_finds_nothing_at_its_clearance_data()
{
    rows();
}

void tst_dense_board::insulation_check_finds_nothing_at_its_clearance()
{
    QFETCH(QString, path);
    QVERIFY(open_project(path));
    QVERIFY(current_board());
    compute_board_connectivity();
    const auto too_close = [] {
        QStringList close;
        for (const object_data *o : current_scene_data->object_list)
            if (o->highlight)
                close << QStringLiteral("%1 at %2,%3").arg(o->kind).arg(o->rect.center().x()).arg(o->rect.center().y());
        return close;
    };
    {
        const working_clearance_scope clearance(dense_board_clearance, dense_board_clearance, dense_board_clearance);
        insulation_check_all();
    }
    const QStringList close = too_close();
    QVERIFY2(close.isEmpty(), qPrintable(close.mid(0, 20).join(QStringLiteral("; "))));
    // Lanes 25 thou apart leave 1100 between a via and the next lane's
    // track: at 0.3 mm the check has something to find.
    {
        const working_clearance_scope clearance(1200, 1200, 1200);
        insulation_check_all();
    }
    QVERIFY(!too_close().isEmpty());
}

// On the small board, at its own clearance, at clearances that find
// something and with all three at 0, the insulation check marks what
// comparing every copper object with every other marks, and the one-object
// check of every copper object answers as the loop over the whole list.
void tst_dense_board::insulation_checks_match_the_literal_ones_data()
{
    QTest::addColumn<qint32>("line_line");
    QTest::addColumn<qint32>("line_via");
    QTest::addColumn<qint32>("via_via");
    QTest::addColumn<bool>("finds");  // something is too close
    QTest::newRow("its clearance") << dense_board_clearance << dense_board_clearance << dense_board_clearance << false;
    QTest::newRow("0.3 mm") << 1200 << 1200 << 1200 << true;
    QTest::newRow("mixed") << 1800 << 900 << 2600 << true;
    // Clearances that crowd the index's cells, most of their copper marked.
    for (const qint32 wide : {10000, 30000})
        QTest::newRow(qPrintable(QStringLiteral("%1 units").arg(wide))) << wide << wide << wide << true;
    // Clearances that crowd the index's cells, most of their copper marked.
    for (const qint32 wide : {10000, 20000, 30000, 50000})
        QTest::newRow(qPrintable(QStringLiteral("%1 units").arg(wide))) << wide << wide << wide << true;
    QTest::newRow("touching") << 0 << 0 << 0 << false;
}

void tst_dense_board::insulation_checks_match_the_literal_ones()
{
    QFETCH(qint32, line_line);
    QFETCH(qint32, line_via);
    QFETCH(qint32, via_via);
    QFETCH(bool, finds);
    QVERIFY(open_project(env.path() + QStringLiteral("/dense_%1.tvn").arg(0.05)));
    QVERIFY(current_board());
    compute_board_connectivity();
    const working_clearance_scope clearance(line_line, line_via, via_via);
    const QList<object_data *> &list = current_scene_data->object_list;
    const QVector<int> expected = reference_insulation_marks(list);
    insulation_check_all();
    int marked = 0;
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(int(list.at(i)->highlight), expected.at(i));
        marked += expected.at(i);
    }
    int failed = 0;
    for (const object_data *o : list) {
        if (!is_copper(o))
            continue;
        const bool literal = reference_insulation_check_object(list, o);
        QCOMPARE(insulation_check_object(o), literal);
        failed += !literal;
    }
    // At the board's own clearance nothing of another net is too close and
    // only copper of one net touches; at the larger ones something is.
    QCOMPARE(marked > 0, finds);
    QCOMPARE(failed > 0, finds);
}

// On the full board at clearances that crowd the index's cells and mark
// most of the copper, the insulation check (which passes over pairs of
// objects already marked) marks what measuring every pair of two nets the
// index names marks (the index's pairs are held to the literal pairs on
// smaller boards).
void tst_dense_board::insulation_check_of_the_full_board_marks_every_pair_of_the_index()
{
    QVERIFY(open_project(env.path() + QStringLiteral("/dense_%1.tvn").arg(1.0)));
    QVERIFY(current_board());
    compute_board_connectivity();
    const QList<object_data *> &list = current_scene_data->object_list;
    for (const qint32 wide : {20000, 30000}) {
        const working_clearance_scope clearance(wide, wide, wide);
        clearance_index index;
        index.rebuild_grouped(list, wide, [](int, const object_data *o) { return o->net; });
        QVector<int> expected(list.size(), 0);
        index.for_each_pair_of_other_keys([&](int i, int j) {
            if ((!expected[i] || !expected[j]) && !insulation_check_pair(list[i], list[j]))
                expected[i] = expected[j] = 1;
        });
        insulation_check_all();
        int marked = 0;
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(int(list.at(i)->highlight), expected.at(i));
            marked += expected.at(i);
        }
        QVERIFY(marked > list.size() / 2);
    }
}

void tst_dense_board::sheets_give_every_pad_its_net_data()
{
    rows();
}

void tst_dense_board::sheets_give_every_pad_its_net()
{
    QFETCH(QString, path);
    QVERIFY(open_project(path));
    view_data *board = current_board();
    QVERIFY(board);
    QSet<qint32> idstamps;
    for (const myComponent *f : board->components) {
        QVERIFY(f->idstamp > 0 && !idstamps.contains(f->idstamp));
        idstamps.insert(f->idstamp);
        const myComponent *c = f->counterpart;
        QVERIFY2(c, qPrintable(f->ident));
        QCOMPARE(c->ident, f->ident);
        QCOMPARE(c->value, f->value);
        QCOMPARE(c->footprintlink, f->footprintlink);
        QVERIFY2(c->pins_match_pads(f), qPrintable(f->ident));
    }
    QHash<const object_data *, qint32> net_of_pad;
    for (const netlist_entry &e : build_netlist(sheet_records(), board)) {
        if (e.pad)
            net_of_pad.insert(e.pad, e.net);
    }
    int pads = 0;
    for (const object_data *o : current_scene_data->object_list) {
        if (o->kind != kind_pad)
            continue;
        ++pads;
        QVERIFY2(net_of_pad.contains(o), qPrintable(o->owner->ident));
        QCOMPARE(o->node1->net, net_of_pad.value(o));
    }
    QCOMPARE(net_of_pad.size(), pads);
}

void tst_dense_board::the_seed_decides_the_bytes()
{
    QString error;
    const QString again = env.path() + QStringLiteral("/again.tvn");
    const QString other = env.path() + QStringLiteral("/other.tvn");
    QVERIFY2(write_dense_board(library_root(), 1, 0.05, again, &error), qPrintable(error));
    QVERIFY2(write_dense_board(library_root(), 2, 0.05, other, &error), qPrintable(error));
    const QByteArray first = bytes_of(env.path() + QStringLiteral("/dense_0.05.tvn"));
    QVERIFY(!first.isEmpty());
    QVERIFY(bytes_of(again) == first);
    QVERIFY(bytes_of(other) != first);
    QVERIFY(!bytes_of(other).isEmpty());
}

void tst_dense_board::ground_by_planes_leaves_the_ground_to_the_ratsnest()
{
    const QString path = env.path() + QStringLiteral("/planes.tvn");
    QString error;
    dense_board_figures figures;
    QVERIFY2(write_dense_board(library_root(), 1, 0.05, path, &error, &figures, dense_ground::by_planes),
             qPrintable(error));
    // The same parts and nets as the routed board, less ground copper.
    const dense_board_figures routed = written.value(env.path() + QStringLiteral("/dense_%1.tvn").arg(0.05));
    QCOMPARE(figures.footprints, routed.footprints);
    QCOMPARE(figures.pads, routed.pads);
    QCOMPARE(figures.nets, routed.nets);
    QCOMPARE(figures.ground_pads, routed.ground_pads);
    QVERIFY(figures.tracks < routed.tracks);
    QVERIFY(figures.vias < routed.vias);
    QVERIFY(open_project(path));
    QVERIFY(current_board());
    const board_counts c = count_board(board_record(), current_scene_data);
    QCOMPARE(c.pads, figures.pads);
    QCOMPARE(c.tracks, figures.tracks);
    QCOMPARE(c.vias, figures.vias);
    QCOMPARE(c.hatched_planes, 4);
    compute_board_connectivity();
    number_copper_groups();
    QHash<qint32, QSet<qint32>> groups_of_net;
    QHash<qint32, int> pads_by_net;
    for (const object_data *o : current_scene_data->object_list) {
        if (!is_copper(o) || o->kind == kind_groundplane)
            continue;
        QVERIFY(o->net > 0);
        groups_of_net[o->net].insert(o->group);
        if (o->kind == kind_pad)
            ++pads_by_net[o->net];
    }
    qint32 ground = 0;
    for (auto it = pads_by_net.cbegin(); it != pads_by_net.cend(); ++it) {
        if (it.value() == figures.ground_pads)
            ground = it.key();
    }
    QVERIFY(ground > 0);
    for (auto it = groups_of_net.cbegin(); it != groups_of_net.cend(); ++it) {
        if (it.key() != ground)
            QVERIFY2(it.value().size() == 1, qPrintable(QStringLiteral("net %1").arg(it.key())));
    }
    const int ground_groups = groups_of_net.value(ground).size();
    QVERIFY2(ground_groups >= figures.ground_pads / 3, qPrintable(QString::number(ground_groups)));
    rebuild_ratsnest();
    QCOMPARE(ratsnest_lines.size(), ground_groups - 1);
    for (const ratsnest_line &l : qAsConst(ratsnest_lines))
        QCOMPARE(l.net, ground);
    const QVector<ratsnest_line> fast = ratsnest_lines;
    const QVector<ratsnest_line> literal = reference_ratsnest();
    QCOMPARE(fast.size(), literal.size());
    for (int i = 0; i < fast.size(); ++i) {
        QVERIFY(fast.at(i).a == literal.at(i).a);
        QVERIFY(fast.at(i).b == literal.at(i).b);
    }
}

void tst_dense_board::refuses_what_it_cannot_build_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("scale 0") << library_root() << 0.0 << "board.tvn"
                             << "the scale must lie between 0.01 and 20";
    QTest::newRow("scale 21") << library_root() << 21.0 << "board.tvn"
                              << "the scale must lie between 0.01 and 20";
    QTest::newRow("no library") << QStringLiteral("missing") << 0.05 << "board.tvn"
                                << "no library part SDT/Passive/resistor.ssf";
    QTest::newRow("folder in the way") << library_root() << 0.02 << "blocked/board.tvn"
                                       << "cannot write";
}

void tst_dense_board::refuses_what_it_cannot_build()
{
    QFETCH(QString, library);
    QFETCH(double, scale);
    QFETCH(QString, target);
    QFETCH(QString, message);
    test_environment place;
    // A file where the target's folder would be.
    QFile blocker(place.path() + QStringLiteral("/blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = place.path() + QLatin1Char('/') + target;
    QString error;
    QVERIFY(!write_dense_board(library, 1, scale, path, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(tst_dense_board)
#include "tst_dense_board.moc"
