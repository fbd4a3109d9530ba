// The Gerber files of a board whose ground planes are only sketched, on a
// shipped example opened in the window: after the warning the files hold
// the planes filled for the board as it stands (gerbv, a reader this
// program did not write, shows no plane copper within the plane's spacing
// of a pad put or a footprint moved into the old hatch), the same hatch the
// netlist update then gives the board, computed with no document changed;
// while the board's nets differ from the schematics nothing is written and
// the box says why.

#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <memory>

#include "canvas/edits/win_move_to.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/clearance.h"
#include "design/board/ground_plane_fill.h"
#include "design/board/netlist.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/stored/stored_file.h"
#include "design_steps.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_length.h"
#include "document_edits.h"
#include "modal_script.h"
#include "outputs/win_gerber.h"
#include "shell_fixture.h"
#include "support/gerbv_picture.h"
#include "support/test_support.h"

namespace {

// One pixel is 100 internal units.
constexpr int dpi = 1000;

// gerbv's picture of a file, white on black, over an area of the drawing
// (internal units, y down).
QImage gerbv_picture(const QString &file, const QString &png, const QRect &area)
{
    return gerbv_render(file, png, area, dpi).image;
}

// The ink of a picture of the area whose centre is the pad's, between two
// distances from that centre (internal units).
int ink_between(const QImage &image, const QRect &area, const QPoint &centre, double from, double to)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double dx = area.left() + (x + 0.5) * 100000.0 / dpi - centre.x();
            const double dy = area.top() + (y + 0.5) * 100000.0 / dpi - centre.y();
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d >= from && d <= to && qGray(image.pixel(x, y)) > 127)
                ++n;
        }
    }
    return n;
}

object_data *first_plane(const myGraphicsScene *scene)
{
    for (object_data *o : scene->object_list) {
        if (o->kind == kind_groundplane && !o->lines.isEmpty())
            return o;
    }
    return nullptr;
}

// The middle of the first hatch segment that lies farther than reach from
// the rectangle of every other copper object.
bool free_hatch_point(const myGraphicsScene *scene, const object_data *plane, int reach, QPoint &at)
{
    for (int i = 0; i + 1 < plane->lines.size(); i += 2) {
        const QPoint mid = (plane->lines.at(i) + plane->lines.at(i + 1)) / 2;
        bool free = true;
        for (const object_data *o : scene->object_list) {
            if (o->kind != kind_groundplane && is_copper(o)
                && o->rect.adjusted(-reach, -reach, reach, reach).contains(mid))
                free = false;
        }
        if (free) {
            at = mid;
            return true;
        }
    }
    return false;
}

// Every computed net of the board and the sheets, in list order.
QVector<qint32> all_nets()
{
    QVector<qint32> nets;
    for (myGraphicsView *view : qAsConst(document_views)) {
        for (const node_data *n : view->nodes)
            nets.append(n->net);
        for (const object_data *o : view->scene->object_list)
            nets.append(o->net);
    }
    return nets;
}

// The Gerber dialog made for the folder and the root name "board"; the
// warning on sketched planes it shows when made, if one comes, is answered
// into warning.
std::unique_ptr<win_gerber> gerber_dialog(const QString &folder, modal_answer &warning)
{
    answer_next_modal(&warning, QStringLiteral("OK"));
    auto dialog = std::make_unique<win_gerber>(nullptr, standard_dialog_flags(), 0);
    dialog->folder_edit->setText(folder);
    dialog->name_edit->setText(QStringLiteral("board"));
    return dialog;
}

// Writes the file of one layer through the Gerber dialog into the folder;
// the warning on sketched planes, when one comes, is answered and its text
// returned in warning. Answers the dialog's result.
int write_layer(const QString &folder, int layer, QString &warning)
{
    for (int l = 0; l < layer_count; ++l)
        current_view->layer_flags[l].gerber_output = l == layer ? 1 : 0;
    modal_answer box;
    const std::unique_ptr<win_gerber> dialog = gerber_dialog(folder, box);
    warning = box.answered ? box.text : QString();
    dialog->show();
    dialog->accept();
    return dialog->result();
}

// The distance of a point from a pad's copper; -1 for an oval, whose
// outline is not measured here.
double pad_distance(const object_data *pad, double x, double y)
{
    const double cx = pad->node1->point.x(), cy = pad->node1->point.y();
    const double w = pad->width, h = pad->height;
    const double dx = std::abs(x - cx), dy = std::abs(y - cy);
    switch (pad->shape) {
    case pad_rectangle: {
        const double ox = std::max(0.0, dx - w / 2), oy = std::max(0.0, dy - h / 2);
        return std::sqrt(ox * ox + oy * oy);
    }
    case pad_rounded_rectangle: {
        // A stadium: the segment along the longer side, grown by half the
        // shorter one.
        const double g = std::abs(w - h) / 2;
        const double ox = w > h ? std::max(0.0, dx - g) : dx, oy = w > h ? dy : std::max(0.0, dy - g);
        return std::sqrt(ox * ox + oy * oy) - std::min(w, h) / 2;
    }
    default:
        return w == h ? std::sqrt(dx * dx + dy * dy) - w / 2 : -1;
    }
}

// The ink of a picture of the area closer to the pad than reach.
int ink_near(const QImage &image, const QRect &area, const object_data *pad, double reach)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double d =
                pad_distance(pad, area.left() + (x + 0.5) * 100000.0 / dpi, area.top() + (y + 0.5) * 100000.0 / dpi);
            if (d >= 0 && d < reach && qGray(image.pixel(x, y)) > 127)
                ++n;
        }
    }
    return n;
}

// Some segment of the hatch comes closer to the pad than reach.
bool hatch_near(const QVector<QPoint> &hatch, const object_data *pad, double reach)
{
    for (int i = 0; i + 1 < hatch.size(); i += 2) {
        const QPointF a = hatch.at(i), b = hatch.at(i + 1);
        for (int k = 0; k <= 100; ++k) {
            const QPointF p = a + (b - a) * (k / 100.0);
            const double d = pad_distance(pad, p.x(), p.y());
            if (d >= 0 && d < reach)
                return true;
        }
    }
    return false;
}

QString layer_file(const QString &folder, int layer)
{
    return folder + QStringLiteral("/board_") + layer_table[layer].key + QStringLiteral(".gbr");
}

}  // namespace

class tst_gerber_planes : public QObject {
    Q_OBJECT

private slots:
    void a_pad_put_into_the_old_hatch();
    void a_footprint_moved_into_the_old_hatch();
    void nets_that_differ_from_the_schematics_write_nothing();
    void a_plane_too_large_to_fill_is_named();
    void empty_hatches_of_another_writer_are_filled();
};

void tst_gerber_planes::a_pad_put_into_the_old_hatch()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gerbv")).isEmpty())
        QSKIP("gerbv is not installed");
    shell_fixture shell;
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    show_view(shell.window.get(), board_view);
    QCOMPARE(current_view, board_view);
    QVERIFY(!board_view->ground_plane_sketch);
    object_data *plane = first_plane(board_view->scene);
    QVERIFY(plane);
    QVERIFY(plane->penwidth >= 1000);
    QPoint at;
    QVERIFY(free_hatch_point(board_view->scene, plane, 15000, at));

    // A round through pad without a net where the hatch ran.
    const qint8 kept_shape = pcb_pad_shape;
    const qint32 kept_width = pcb_pad_width, kept_height = pcb_pad_height;
    const auto restore = qScopeGuard([&] {
        pcb_pad_shape = kept_shape;
        pcb_pad_width = kept_width;
        pcb_pad_height = kept_height;
    });
    pcb_pad_shape = pad_round;
    pcb_pad_width = pcb_pad_height = 6000;
    object_data *pad = draw_pad(99, at);
    QVERIFY(pad->on_layers(qint8(plane->layer), qint8(plane->layer)));
    QVERIFY(board_view->ground_plane_sketch);

    const QVector<QPoint> stale = plane->lines;
    const QByteArray project = written_project();
    const QVector<qint32> nets = all_nets();
    const int steps = board_view->undo_stack.count();
    QTemporaryDir folder;
    QString warning;
    QCOMPARE(write_layer(folder.path(), plane->layer, warning), int(QDialog::Accepted));
    QCOMPARE(warning, QStringLiteral("Ground Planes are only sketched."));

    // No document changed.
    QCOMPARE(plane->lines, stale);
    QVERIFY(board_view->ground_plane_sketch);
    QCOMPARE(board_view->undo_stack.count(), steps);
    QCOMPARE(all_nets(), nets);
    COMPARE_WRITTEN(written_project(), project);

    // gerbv: the pad, and no copper around it within the plane's spacing.
    const QString file = layer_file(folder.path(), plane->layer);
    const int r = pad->width / 2;
    const int reach = r + int(plane->penwidth) + 2000;
    const QRect area(at.x() - reach, at.y() - reach, 2 * reach, 2 * reach);
    const QImage picture = gerbv_picture(file, folder.filePath(QStringLiteral("pad.png")), area);
    QVERIFY(!picture.isNull());
    QVERIFY(ink_between(picture, area, at, 0, r - 300) > 0);
    QCOMPARE(ink_between(picture, area, at, r + 300, r + plane->penwidth - 300), 0);
    // Beyond the spacing the plane goes on.
    QVERIFY(ink_between(picture, area, at, r + plane->penwidth + 1500, reach) > 0);

    // The hatch written is the one the netlist update gives the board.
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray filled = written.readAll();
    written.close();
    report_seen seen;
    QVERIFY(update_through_window(shell.window.get(), seen));
    QVERIFY(!board_view->ground_plane_sketch);
    QVERIFY(plane->lines != stale);
    QTemporaryDir after;
    QCOMPARE(write_layer(after.path(), plane->layer, warning), int(QDialog::Accepted));
    QCOMPARE(warning, QString());
    QFile updated(layer_file(after.path(), plane->layer));
    QVERIFY(updated.open(QIODevice::ReadOnly));
    QCOMPARE(updated.readAll(), filled);
}

// A footprint of another net moved with "Edit Position" onto a free stretch
// of the old hatch: the plane file, written alone, keeps the plane's spacing
// from every moved pad.
void tst_gerber_planes::a_footprint_moved_into_the_old_hatch()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gerbv")).isEmpty())
        QSKIP("gerbv is not installed");
    shell_fixture shell;
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    show_view(shell.window.get(), board_view);
    QCOMPARE(current_view, board_view);
    object_data *plane = first_plane(board_view->scene);
    QVERIFY(plane);
    QList<view_data *> sheets;
    for (myGraphicsView *sheet : qAsConst(sheet_views))
        sheets.append(sheet);
    const qint32 plane_net = ground_plane_net(plane->text, build_netlist(sheets, board_view));
    const double spacing = plane->penwidth;

    // The first footprint whose pads, of measurable shape, all carry
    // another net than the plane's.
    myComponent *footprint = nullptr;
    QList<const object_data *> pads;
    QRect extent;
    for (myComponent *c : board_view->components) {
        pads.clear();
        extent = QRect();
        bool fits = true;
        for (const object_data *o : c->objects) {
            if (o->kind != kind_pad)
                continue;
            fits = fits && o->node1 && o->node1->net > 0 && o->node1->net != plane_net && pad_distance(o, 0, 0) >= 0;
            pads.append(o);
            extent = extent.united(o->rect);
        }
        if (fits && !pads.isEmpty()) {
            footprint = c;
            break;
        }
    }
    QVERIFY(footprint);
    // The first pad goes where the old hatch runs with no copper near.
    const object_data *first = pads.first();
    QPoint target;
    QVERIFY(free_hatch_point(board_view->scene, plane, std::max(first->width, first->height) + int(spacing), target));
    const QPoint offset = target - first->node1->point;
    const int half = std::max(extent.width(), extent.height()) / 2 + int(spacing) + 3000;
    QVERIFY(trigger_enabled(shell.window->act_actions_select));
    board_view->deselect_all();
    footprint->set_selected(1);
    board_view->viewport()->repaint();
    {
        modal_script script;
        script.step([&](QWidget *modal) {
            auto *dialog = qobject_cast<win_move_to *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            dialog->relative_box->setChecked(true);
            dialog->x_field->set_value(offset.x());
            dialog->y_field->set_value(y_axis_is_up ? -offset.y() : offset.y());
            dialog->drag_move();
            dialog->reject();
        });
        QVERIFY(trigger_enabled(shell.window->act_edit_position));
        QVERIFY(script.done());
    }
    QCOMPARE(first->node1->point, target);
    QVERIFY(board_view->ground_plane_sketch);
    bool stale_near = false;
    for (const object_data *pad : qAsConst(pads)) {
        QVERIFY(pad->on_layers(qint8(plane->layer), qint8(plane->layer)));
        stale_near = stale_near || hatch_near(plane->lines, pad, spacing);
    }
    QVERIFY(stale_near);

    board_view->deselect_all();
    plane->set_selected(1);
    for (int l = 0; l < layer_count; ++l)
        current_view->layer_flags[l].gerber_output = l == plane->layer ? 1 : 0;
    QTemporaryDir folder;
    modal_answer warning;
    const std::unique_ptr<win_gerber> dialog = gerber_dialog(folder.path(), warning);
    QVERIFY(warning.answered);
    dialog->only_selected->setChecked(true);
    dialog->show();
    dialog->accept();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    const QPoint middle = extent.center() + offset;
    const QRect area(middle.x() - half, middle.y() - half, 2 * half, 2 * half);
    const QImage picture =
        gerbv_picture(layer_file(folder.path(), plane->layer), folder.filePath(QStringLiteral("moved.png")), area);
    QVERIFY(!picture.isNull());
    QVERIFY(ink_between(picture, area, middle, 0, 2.0 * half) > 0);
    for (const object_data *pad : qAsConst(pads))
        QCOMPARE(ink_near(picture, area, pad, spacing - 300), 0);
}

void tst_gerber_planes::nets_that_differ_from_the_schematics_write_nothing()
{
    shell_fixture shell;
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    show_view(shell.window.get(), board_view);
    QCOMPARE(current_view, board_view);
    object_data *plane = first_plane(board_view->scene);
    QVERIFY(plane);
    // A pad of a footprint given a net the schematics do not give it, and
    // an edit that leaves the planes sketched.
    node_data *moved = first_netted_pad_node(board_view);
    QVERIFY(moved);
    moved->net = 9999;
    draw_via(QPoint(0, 0));
    QVERIFY(board_view->ground_plane_sketch);
    const QVector<QPoint> stale = plane->lines;

    QTemporaryDir folder;
    for (int l = 0; l < layer_count; ++l)
        current_view->layer_flags[l].gerber_output = l == plane->layer || l == layer_silk_top ? 1 : 0;
    {
        modal_answer warning;
        const std::unique_ptr<win_gerber> made = gerber_dialog(folder.path(), warning);
        QVERIFY(warning.answered);
        win_gerber &dialog = *made;
        dialog.show();
        modal_answer refusal;
        answer_next_modal(&refusal, QStringLiteral("OK"));
        dialog.accept();
        QVERIFY(refusal.answered);
        QCOMPARE(refusal.title, QStringLiteral("Ardvin"));
        QCOMPARE(refusal.text, QStringLiteral("Nothing was written: the ground planes are only sketched, and they "
                                              "cannot be filled while the nets of the board's pads differ from the "
                                              "netlist of the schematics.\nRun Update Netlist first."));
        // The dialog stays open, nothing is written, the board is as it was.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
        QCOMPARE(moved->net, 9999);
        QCOMPARE(plane->lines, stale);
    }
    // Files that take no plane are written all the same.
    QString warning;
    QCOMPARE(write_layer(folder.path(), layer_silk_top, warning), int(QDialog::Accepted));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("board_") + layer_table[layer_silk_top].key + QStringLiteral(".gbr")});
}

// A plane drawn far larger than the fill takes on: the files are written,
// the other plane filled in them, and a box names the plane they hold no
// copper of.
void tst_gerber_planes::a_plane_too_large_to_fill_is_named()
{
    shell_fixture shell;
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    show_view(shell.window.get(), board_view);
    QCOMPARE(current_view, board_view);
    object_data *plane = first_plane(board_view->scene);
    QVERIFY(plane);
    const qint32 side = 4100 * 2500;
    object_data *large = draw_ground_plane(QRect(-side / 2, -side / 2, side, side), "GND", quint8(plane->layer));
    QVERIFY(board_view->ground_plane_sketch);

    QTemporaryDir folder;
    for (int l = 0; l < layer_count; ++l)
        current_view->layer_flags[l].gerber_output = l == plane->layer ? 1 : 0;
    modal_answer warning;
    const std::unique_ptr<win_gerber> made = gerber_dialog(folder.path(), warning);
    QVERIFY(warning.answered);
    win_gerber &dialog = *made;
    dialog.show();
    modal_answer named;
    answer_next_modal(&named, QStringLiteral("OK"));
    dialog.accept();
    QVERIFY(named.answered);
    QCOMPARE(named.title, QStringLiteral("Ardvin"));
    QCOMPARE(named.text, QStringLiteral("The files hold no copper of these ground planes:\nGround plane GND on ")
                             + layer_table[plane->layer].name
                             + QStringLiteral(" is too large to be filled: it has no hatch."));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(large->lines.isEmpty());
    // The example's own plane is in the file, filled for the board as it
    // stands: the file holds more than the one without any plane.
    QFile written(layer_file(folder.path(), plane->layer));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray with_plane = written.readAll();
    written.close();
    delete_object(large);
    delete_object(plane);
    QString none;
    QTemporaryDir bare;
    QCOMPARE(write_layer(bare.path(), plane->layer, none), int(QDialog::Accepted));
    QFile without(layer_file(bare.path(), plane->layer));
    QVERIFY(without.open(QIODevice::ReadOnly));
    QVERIFY(with_plane.size() > without.readAll().size() + 1000);
}

// A board whose planes all carry an empty "lines", as another writer or a
// hand leaves them, reopens sketched: the Gerber run warns and writes the
// planes filled, the file the example saved filled gives.
void tst_gerber_planes::empty_hatches_of_another_writer_are_filled()
{
    QTemporaryDir filled_folder;
    QByteArray filled;
    int layer = 0;
    {
        shell_fixture shell;
        QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
        show_view(shell.window.get(), board_view);
        const object_data *plane = first_plane(board_view->scene);
        QVERIFY(plane);
        QVERIFY(!board_view->ground_plane_sketch);
        layer = plane->layer;
        QString warning;
        QCOMPARE(write_layer(filled_folder.path(), layer, warning), int(QDialog::Accepted));
        QVERIFY(warning.isEmpty());
        QFile file(layer_file(filled_folder.path(), layer));
        QVERIFY(file.open(QIODevice::ReadOnly));
        filled = file.readAll();
    }
    shell_fixture shell;
    QFile example(source_dir() + QStringLiteral("/Projects/blinker_555.tvn"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    QByteArray text;
    QVERIFY(unpack_stored_bytes(example.readAll(), text));
    QString emptied = QString::fromUtf8(text);
    emptied.replace(QRegularExpression(QStringLiteral(" lines=\"[^\"]*\"")), QStringLiteral(" lines=\"\""));
    QVERIFY(emptied.count(QStringLiteral(" lines=\"\"")) >= 1);
    QVERIFY(shell.open_text(QStringLiteral("emptied.tvn"), emptied.toUtf8()));
    show_view(shell.window.get(), board_view);
    QVERIFY(board_view->ground_plane_sketch);
    for (const object_data *o : board_view->scene->object_list)
        QVERIFY(o->kind != kind_groundplane || o->lines.isEmpty());

    QTemporaryDir folder;
    QString warning;
    QCOMPARE(write_layer(folder.path(), layer, warning), int(QDialog::Accepted));
    QCOMPARE(warning, QStringLiteral("Ground Planes are only sketched."));
    QFile written(layer_file(folder.path(), layer));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), filled);
}

QTEST_MAIN(tst_gerber_planes)
#include "tst_gerber_planes.moc"
