// Writes and reads a project whose board holds 20,000 tracks, 8,000 pads and
// 3,000 vias (in 2,000 footprints of four pads each), and prints both times
// and the size of the XML text and of the stored file. Run headless:
//   QT_QPA_PLATFORM=offscreen build/benchmarks/bench_stored_files

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

#include "canvas/current_document.h"
#include "canvas/my_graphics_scene.h"
#include "canvas/my_graphics_view.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/static_tables.h"
#include "design/stored_file.h"
#include "design/stored_text_check.h"
#include "design/xml_sax_handler.h"
#include "design/xml_writer.h"
#include "dialogs/init_resources.h"
#include "shell/app_state.h"
#include "shell/documents.h"
#include "shell/win_main.h"

static node_data *node_at(myGraphicsView *view, qint32 x, qint32 y)
{
    auto *n = new node_data;
    n->point = QPoint(x, y);
    view->nodes.append(n);
    return n;
}

static void build_board(myGraphicsView *view, myGraphicsScene *scene)
{
    QRandomGenerator random(4711);
    auto coordinate = [&random](qint32 half) { return qint32(random.bounded(2 * half)) - half; };
    auto add = [&](object_data *o, myComponent *owner) {
        o->update_geometry();
        scene->object_list.append(o);
        if (owner)
            owner->add_object(o);
    };
    QList<node_data *> ends;
    for (int i = 0; i < 2000; ++i) {
        auto *c = new myComponent;
        c->idstamp = i + 1;
        c->alias = QStringLiteral("R");
        c->ident = QStringLiteral("R%1").arg(i + 1);
        c->value = QStringLiteral("10k");
        c->footprintlink = QStringLiteral("SMD/r0805.pff");
        const qint32 x = coordinate(800000), y = coordinate(450000);
        c->anchorpoint = QPoint(x, y);
        view->components.append(c);
        for (int p = 0; p < 4; ++p) {
            auto *pad = new object_data(kind_pad);
            pad->layer = layer_copper_top;
            pad->layerto = layer_copper_bottom;
            pad->node1 = node_at(view, x + p * 5000, y);
            pad->node1->owner = pad;
            pad->node1->net = i % 500;
            pad->number = p + 1;
            pad->width = pad->height = 5511;
            pad->drill = 3149;
            add(pad, c);
            ends.append(pad->node1);
        }
        auto *silk = new object_data(kind_rectangle);
        silk->layer = silk->layerto = layer_silk_top;
        silk->point1 = QPoint(x - 3000, y - 4000);
        silk->width = 21000;
        silk->height = 8000;
        silk->penwidth = 500;
        add(silk, c);
    }
    for (int i = 0; i < 3000; ++i) {
        auto *via = new object_data(kind_via);
        via->layer = layer_copper_top;
        via->layerto = layer_copper_bottom;
        via->node1 = node_at(view, coordinate(800000), coordinate(450000));
        via->node1->owner = via;
        via->width = via->height = 5511;
        via->drill = 3149;
        add(via, nullptr);
        ends.append(via->node1);
    }
    for (int i = 0; i < 20000; ++i) {
        node_data *a = ends.at(int(random.bounded(ends.size())));
        node_data *b = node_at(view, a->point.x() + coordinate(20000), a->point.y() + coordinate(20000));
        auto *track = new object_data(kind_wire);
        track->layer = track->layerto = random.bounded(2) ? layer_copper_top : layer_copper_bottom;
        track->node1 = a;
        track->node2 = b;
        track->penwidth = 1500;
        a->connected.append(track);
        b->connected.append(track);
        add(track, nullptr);
        ends.append(b);
    }
    std::stable_sort(scene->object_list.begin(), scene->object_list.end(),
                     [](const object_data *x, const object_data *y) { return x->layer > y->layer; });
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + "/settings");
    QDir().mkpath(dir.path() + "/Internal_Vector_Font");
    QDir::setCurrent(dir.path());
    init_resources();
    init_static_tables();
    program_version = QStringLiteral("1.4.5");
    vector_font_dir = dir.path() + "/Internal_Vector_Font";
    auto *window = new win_main;
    main_window = window;

    file_type = file_project;
    add_document(document_sheet, QStringLiteral("Schematic 1"));
    add_document(document_board, QStringLiteral("Board 1"));
    build_board(board_view, board_view->scene);

    const QString path = dir.path() + "/big.tvn";
    QElapsedTimer clock;
    clock.start();
    bool ok = xml_writer().save_file(path, file_type, program_version);
    const qint64 write_ms = clock.elapsed();
    QByteArray text;
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        unpack_stored_bytes(f.readAll(), text);
    }
    // The checks of the text before it is parsed (part of the read below).
    clock.restart();
    stored_text_refusal refusal;
    ok = check_stored_text(text, refusal) && ok;
    const qint64 check_us = clock.nsecsElapsed() / 1000;
    close_all_documents();
    clock.restart();
    ok = xml_sax_handler().parse_file(path, false) && ok;
    const qint64 read_ms = clock.elapsed();
    const int objects = board_view ? board_view->scene->object_list.size() : 0;

    std::printf("objects on the board: %d\n", objects);
    std::printf("write: %lld ms\nread:  %lld ms\n", static_cast<long long>(write_ms), static_cast<long long>(read_ms));
    std::printf("text checks before the parse: %lld us\n", static_cast<long long>(check_us));
    std::printf("XML text: %lld bytes, stored file: %lld bytes\n", static_cast<long long>(text.size()),
                static_cast<long long>(QFileInfo(path).size()));
    close_all_documents();
    main_window = nullptr;
    delete window;
    return ok ? 0 : 1;
}
