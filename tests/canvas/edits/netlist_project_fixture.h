/*
 * Sets up a small schematic and board pair in memory, runs the netlist update on them and exposes
 * the results as plain values to compare. A test constructs a project, adds parts and wires to its
 * sheet, calls update() for the report lines, then checks the board through footprint_of() and
 * pad_net() or the written project through file(). Parts find their footprints by file name in the
 * library that the constructor writes. The view lists, the board view and the library directory
 * are program globals, so a project redirects them for its lifetime.
 */
#pragma once
// A project built in code for the tests of Update Netlist: one sheet and the
// board, with footprints written into a temporary library through the
// program's own writer.

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

#include "canvas/commands/command_support.h"
#include "canvas/edits/update_netlist.h"
#include "canvas/view/current_document.h"
#include "canvas/view/geometry_bridge.h"
#include "canvas/view/library_preview.h"
#include "design/board/ground_plane_fill.h"
#include "design/board/netlist.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_limits.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"
#include "dialogs/win_report.h"
#include "edit_fixture.h"
#include "support/test_support.h"

namespace netlist_fixture {

// Puts the kind character before the text, so one string comparison checks both: kind 'X' with
// text "abc" is stored as "X abc".
struct recorded_report : netlist_report_sink {
    QStringList lines;
    void add_message(const QString &text, char kind) override { lines << QString(QChar(kind)) + ' ' + text; }
};

struct pad_spec {
    qint32 number;
    QPoint at;
};

// A footprint file of pads (through pads of 5511) with, when asked, a track
// from the first pad's node to a free node below it.
inline void write_footprint(const QString &path, const QVector<pad_spec> &pads, bool stub = false)
{
    // These globals describe the caller's document and are put back at the end, so a footprint can
    // be written while another document is current.
    const quint8 saved_type = file_type;
    myGraphicsView *saved_view = current_view;
    myGraphicsScene *saved_scene = current_scene;
    {
        // The inner block ends this document's life before the saved globals are restored, so
        // nothing done while it is torn down can override them.
        test_document fp(false, file_footprint, QStringLiteral("FP"));
        myComponent *c = fp.view->own_component;
        node_data *first = nullptr;
        for (const pad_spec &p : pads) {
            node_data *n = fp.add_node(p.at.x(), p.at.y());
            object_data *pad = add_connector(fp, c, kind_pad, n, layer_copper_top, layer_copper_bottom);
            pad->number = p.number;
            if (!first)
                first = n;
        }
        // With the first pad at (0, 0), the track runs to a new node at (0, -20000).
        if (stub) {
            object_data *track =
                fp.add_wire(first, fp.add_node(first->point.x(), first->point.y() - 20000), 1000, layer_copper_top);
            // The track is tied to the component by hand in both directions: the component lists
            // it and it names the component as owner.
            c->add_object(track);
            track->owner = c;
        }
        refresh_all(fp);
        xml_writer writer;
        QVERIFY(writer.save_file(path, file_footprint, QStringLiteral("1.4.5")));
    }
    file_type = saved_type;
    set_current_document(saved_view, saved_scene);
}

struct project {
    project() : sheet(true, file_project, QStringLiteral("Sheet1")), board(false, file_project, QStringLiteral("Board"))
    {
        sheet.view->title_date->text = QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
        // The globals only point at views owned by the members below.
        sheet_views = {sheet.view};
        board_view = board.view;
        document_views = {sheet.view, board.view};
        library = env.path() + QStringLiteral("/Library/PCB");
        QDir().mkpath(library);
        saved_library = footprint_library_dir;
        footprint_library_dir = library;
        write_footprint(library + "/R.pff", {{1, {0, 0}}, {2, {40000, 0}}});
        write_footprint(library + "/LED.pff", {{1, {0, 0}}, {2, {10000, 0}}}, true);
        write_footprint(library + "/HDR.pff", {{1, {0, 0}}, {2, {0, 10000}}});
        write_footprint(library + "/QUAD.pff", {{1, {0, 0}}, {2, {10000, 0}}, {3, {20000, 0}}, {4, {30000, 0}}});
        create_library_preview();
        // Each write_footprint() call restores the document that was current before it, so the
        // board is selected explicitly here.
        set_current_document(board.view, board.scene);
    }
    ~project()
    {
        // This body runs before the members are destroyed, so the globals let go of the views
        // while these still exist.
        destroy_library_preview();
        sheet_views.clear();
        document_views.clear();
        board_view = nullptr;
        footprint_library_dir = saved_library;
    }
    // Declared before the documents, so it is constructed before them and destroyed after them.
    test_environment env;
    test_document sheet;
    test_document board;
    QString library;
    QString saved_library;
    qint32 next_idstamp = 1;

    // Pins are stacked 10000 apart in list order, whatever their numbers: {1, 2} at (100000, 0)
    // gives pins at (100000, 0) and (100000, 10000). The alias is the ident's first character, and
    // without a document the part goes onto the sheet.
    myComponent *part(const QString &ident, const QString &link, QVector<qint32> pins, QPoint at,
                      test_document *doc = nullptr)
    {
        test_document &d = doc ? *doc : sheet;
        myComponent *c = new_component(d, ident.left(1), ident, at);
        c->idstamp = next_idstamp++;
        c->partcount = 1;
        c->part = 1;
        c->footprintlink = link;
        for (int i = 0; i < pins.size(); ++i) {
            object_data *pin = add_connector(d, c, kind_pin, d.add_node(at.x(), at.y() + 10000 * i), layer_wire);
            pin->number = pins[i];
        }
        return c;
    }
    // The component must have a pin of this number, as the result is used unchecked.
    node_data *pin_node(myComponent *c, qint32 number) { return c->find_pin_by_number(number)->node1; }
    void wire(node_data *a, node_data *b) { sheet.add_wire(a, b, 0, layer_wire); }
    // R1, D1 and J1 of two pins each, wired in a ring: three nets.
    void three_in_a_ring(myComponent *&r1, myComponent *&d1, myComponent *&j1)
    {
        // Pin 2 of each part meets pin 1 of the next, giving the nets R1.2-D1.1, D1.2-J1.1 and
        // J1.2-R1.1.
        r1 = part("R1", "R.pff", {1, 2}, {0, 0});
        d1 = part("D1", "LED.pff", {1, 2}, {100000, 0});
        j1 = part("J1", "HDR.pff", {1, 2}, {200000, 0});
        wire(pin_node(r1, 2), pin_node(d1, 1));
        wire(pin_node(d1, 2), pin_node(j1, 1));
        wire(pin_node(j1, 2), pin_node(r1, 1));
    }

    QStringList update()
    {
        // The board must be current for the command, and the sheet's geometry is recomputed
        // because parts and wires may have been added since the last run.
        set_current_document(board.view, board.scene);
        refresh_all(sheet);
        recorded_report report;
        update_netlist(report, QStringLiteral("Update Netlist"));
        return report.lines;
    }
    QByteArray file()
    {
        xml_writer writer;
        writer.version = QStringLiteral("1.4.5");
        writer.write_header(file_project);
        writer.write_project({graphic_document_record(sheet.view), graphic_document_record(board.view)});
        // A refusal comes back as text in place of the file, so a failed comparison shows the
        // reason.
        if (!writer.invalid_detail.isEmpty())
            return "refused: " + writer.invalid_detail.toUtf8();
        return writer.text;
    }
    myComponent *footprint_of(const QString &ident) const
    {
        for (myComponent *c : board.view->components)
            if (c->ident == ident)
                return c;
        return nullptr;
    }
};

// Returns -100 when the footprint has no such pad or the pad has no node; the footprint itself
// must not be null.
inline qint32 pad_net(const myComponent *footprint, qint32 number)
{
    const object_data *pad = footprint->find_pad_by_number(number);
    return pad && pad->node1 ? pad->node1->net : -100;
}

}  // namespace netlist_fixture
