// The example projects shipped in Projects/: each opens through the
// program's reader with its sheet, board and Info document; the sheet and
// the board name the same components; each part read covers the union of
// its objects' rectangles; the board is routed (no ratsnest line left),
// free of net conflicts and clean in the insulation check at the clearance
// it was laid out for; a close lets go of the board's objects; and the
// tool regenerates the files byte for byte, or says why it cannot write
// them.

#include <QtTest>

#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/component_links.h"
#include "design/board/ratsnest.h"
#include "design/board/touch_graph.h"
#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/xml_sax_handler.h"
#include "support/test_support.h"
#include "tools/library_maker/example_projects.h"
#include "tools/library_maker/library_files.h"

namespace {

QString projects_root()
{
    return source_dir();
}

QByteArray bytes_of(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool open_project(const QString &path)
{
    close_all_documents();
    xml_sax_handler reader;
    return reader.parse_file(path, false) && file_type == file_project;
}

int count_kind(const scene_data *scene, quint8 kind)
{
    int n = 0;
    for (const object_data *o : scene->object_list)
        n += o->kind == kind;
    return n;
}

scene_data *scene_of(const view_data *view)
{
    for (const document_record &d : open_documents())
        if (d.view == view)
            return d.scene;
    return nullptr;
}

}  // namespace

class tst_example_projects : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepare_library_writing();
        // The shipped font: texts take their real size on the sheets.
        vector_font_dir = projects_root() + QStringLiteral("/Internal_Vector_Font");
        load_vector_font();
    }
    void cleanup() { close_all_documents(); }
    void each_example_opens_whole_data();
    void each_example_opens_whole();
    void sheet_lies_on_its_page_data();
    void sheet_lies_on_its_page();
    void sheet_and_board_name_the_same_components_data();
    void sheet_and_board_name_the_same_components();
    void no_text_lies_on_another_data();
    void no_text_lies_on_another();
    void each_part_covers_its_objects_data();
    void each_part_covers_its_objects();
    void board_is_routed_and_clean_data();
    void board_is_routed_and_clean();
    void a_close_lets_go_of_the_board();
    void regenerating_gives_the_same_bytes();
    void a_folder_it_cannot_write_is_reported();
};

static void example_rows()
{
    QTest::addColumn<QString>("path");
    for (const QString &name : example_project_names())
        QTest::newRow(qPrintable(name)) << projects_root() + QStringLiteral("/Projects/") + name;
}

void tst_example_projects::each_example_opens_whole_data()
{
    example_rows();
}

void tst_example_projects::each_example_opens_whole()
{
    QFETCH(QString, path);
    QVERIFY(open_project(path));
    const QList<document_record> documents = open_documents(true);
    QCOMPARE(documents.size(), 3);
    QCOMPARE(documents.at(0).kind, int(document_sheet));
    QCOMPARE(documents.at(1).kind, int(document_board));
    QCOMPARE(documents.at(2).kind, int(document_info));
    QVERIFY(documents.at(2).html.contains(QLatin1String("clearance of 0.38 mm")));
    const view_data *sheet = documents.at(0).view;
    QVERIFY(sheet->components.size() >= 8);
    QVERIFY(count_kind(documents.at(0).scene, kind_wire) > 10);
    QVERIFY(count_kind(documents.at(0).scene, kind_power) > 3);
    // The board: an outline and a ground plane with its hatch stored.
    const scene_data *board = documents.at(1).scene;
    int outlines = 0;
    for (const object_data *o : board->object_list) {
        outlines += o->layer == layer_board && o->kind == kind_rectangle;
        if (o->kind == kind_groundplane) {
            QCOMPARE(o->text, QStringLiteral("GND"));
            QCOMPARE(o->shape, quint8(plane_medium));
            QVERIFY(o->lines.size() > 40);
        }
    }
    QCOMPARE(outlines, 1);
    QCOMPARE(count_kind(board, kind_groundplane), 1);
    QVERIFY(count_kind(board, kind_wire) > 15);
}

namespace {

// The title block in the page frame's bottom-right corner, as the page
// frame lays it out: a row per filled line of texts, as wide as its
// widest texts, with a date as long as any.
QRect title_block(view_data *sheet)
{
    sheet->title_date->text = QStringLiteral("30 September 2026");
    sheet->title_page->text = QStringLiteral("Page 1/1");
    auto width_of = [](object_data *t) {
        t->update_geometry();
        return t->drag_rect().width();
    };
    const int row = 2400 * sheet->title_organization->textheight;
    const int left = row + std::max(width_of(sheet->title_doc_num), width_of(sheet->title_date));
    const int right = row + std::max(width_of(sheet->title_rev), width_of(sheet->title_page));
    const int d =
        std::max(left + right, row + std::max(width_of(sheet->title_organization), width_of(sheet->title_title)));
    int rows = 1;
    rows += !sheet->title_doc_num->text.isEmpty() || !sheet->title_rev->text.isEmpty();
    rows += !sheet->title_title->text.isEmpty();
    rows += !sheet->title_organization->text.isEmpty();
    const QPoint corner(sheet->page_width / 2 - 39370, sheet->page_height / 2 - 39370);
    return QRect(corner - QPoint(d, rows * row), corner);
}

}  // namespace

void tst_example_projects::sheet_lies_on_its_page_data()
{
    example_rows();
}

// A project sheet is printed and shown with its page centred on the
// origin: every object of the circuit, its texts included, lies inside the
// page frame and clear of the title block.
void tst_example_projects::sheet_lies_on_its_page()
{
    QFETCH(QString, path);
    QVERIFY(open_project(path));
    const document_record sheet_document = open_documents().at(0);
    view_data *sheet = sheet_document.view;
    set_current_data(sheet, sheet_document.scene);
    const QRect frame(QPoint(39370 - sheet->page_width / 2, 39370 - sheet->page_height / 2),
                      QPoint(sheet->page_width / 2 - 39370, sheet->page_height / 2 - 39370));
    const QRect block = title_block(sheet);
    QVERIFY(frame.contains(block));
    QVERIFY(block.width() > 100000);
    const QList<object_data *> &objects = sheet_document.scene->object_list;
    QVERIFY(objects.size() > 50);
    QRect circuit;
    for (const object_data *o : objects) {
        const QString where = QStringLiteral("kind %1 %2 at %3,%4 to %5,%6")
                                  .arg(o->kind)
                                  .arg(o->text)
                                  .arg(o->rect.left())
                                  .arg(o->rect.top())
                                  .arg(o->rect.right())
                                  .arg(o->rect.bottom());
        QVERIFY2(o->rect.isValid(), qPrintable(where));
        QVERIFY2(frame.contains(o->rect), qPrintable(where + QStringLiteral(" leaves the page")));
        QVERIFY2(!block.intersects(o->rect), qPrintable(where + QStringLiteral(" lies on the title block")));
        circuit |= o->rect;
    }
    // And the circuit fills a fair part of the page.
    QVERIFY(circuit.width() > frame.width() / 3);
}

void tst_example_projects::sheet_and_board_name_the_same_components_data()
{
    example_rows();
}

void tst_example_projects::sheet_and_board_name_the_same_components()
{
    QFETCH(QString, path);
    QVERIFY(open_project(path));
    const view_data *sheet = sheet_records().value(0);
    const view_data *board = board_record();
    QVERIFY(sheet && board);
    QCOMPARE(board->components.size(), sheet->components.size());
    QSet<qint32> idstamps;
    for (const myComponent *f : board->components) {
        QVERIFY(f->idstamp > 0);
        QVERIFY(!idstamps.contains(f->idstamp));
        idstamps.insert(f->idstamp);
        const myComponent *c = nullptr;
        for (const myComponent *s : sheet->components)
            if (s->idstamp == f->idstamp)
                c = s;
        QVERIFY2(c, qPrintable(f->ident));
        QCOMPARE(f->ident, c->ident);
        QCOMPARE(f->value, c->value);
        QCOMPARE(f->footprintlink, c->footprintlink);
        QCOMPARE(c->part, 1);
        // Every pin has its pad, and every pad is on a net.
        QVERIFY2(c->pins_match_pads(f), qPrintable(f->ident));
        for (const object_data *o : f->objects)
            if (o->kind == kind_pad)
                QVERIFY2(o->node1 && o->node1->net > 0, qPrintable(f->ident));
    }
}

void tst_example_projects::no_text_lies_on_another_data()
{
    example_rows();
}

namespace {

struct placed_text {
    QString what;
    QRect rect;
    const object_data *object;
};

// The texts of a sheet or board as the canvas draws them: idents, values
// and free texts, and the numbers and names a part shows of its pins.
QVector<placed_text> texts_of(const scene_data *scene)
{
    QVector<placed_text> texts;
    for (const object_data *o : scene->object_list) {
        const QString owner = o->owner ? o->owner->ident + QLatin1Char(' ') : QString();
        if (o->kind == kind_ident || o->kind == kind_value || o->kind == kind_text) {
            if (!o->rect.isEmpty())
                texts.append({owner + QLatin1Char('"') + o->text + QLatin1Char('"'), o->rect, o});
        } else if (o->kind == kind_pin && o->owner) {
            const QString pin = owner + QStringLiteral("pin %1").arg(o->number);
            if (o->owner->pinnumbervisible)
                texts.append(
                    {pin + QStringLiteral(" number"), o->text_rect(QString::number(o->number), o->number_anchor), o});
            if (o->owner->pinnamevisible && !o->text.isEmpty())
                texts.append({pin + QStringLiteral(" name"), o->text_rect(o->text, o->text_anchor), o});
        }
    }
    return texts;
}

QString rect_text(const QRect &r)
{
    return QStringLiteral("%1,%2 to %3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

bool is_label(const object_data *o)
{
    return o->kind == kind_ident || o->kind == kind_value || o->kind == kind_text;
}

// On a board a text's strokes are drawn as wide as the fab's silk, which
// its glyph cell does not hold: the box of its strokes and dots grown by
// half that width.
QRect ink_box(const object_data *o)
{
    QVector<QPoint> dots, strokes;
    o->layout_text(o->text, o->text_anchor.x(), o->text_anchor.y(), dots, strokes);
    QRect r;
    for (const QPoint &p : dots + strokes)
        r |= QRect(p, QSize(1, 1));
    // The screen's pen is wider than the fab's.
    const int half = int(qMax(text_copper_half_width(o), qint64(o->textheight) * (o->bold ? 78 : 54)));
    return r.adjusted(-half, -half, half, half);
}

// A track, its pen's square around each end, meets the box.
bool track_meets(const object_data *track, const QRect &box)
{
    const int half = int(track->penwidth / 2);
    const QRectF grown = QRectF(box).adjusted(-half, -half, half, half);
    const QLineF line{QPointF(track->point1), QPointF(track->point2)};
    if (grown.contains(line.p1()) || grown.contains(line.p2()))
        return true;
    const QLineF sides[] = {{grown.topLeft(), grown.topRight()},
                            {grown.topRight(), grown.bottomRight()},
                            {grown.bottomRight(), grown.bottomLeft()},
                            {grown.bottomLeft(), grown.topLeft()}};
    for (const QLineF &side : sides)
        if (line.intersects(side, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// The area inside the board outline's pen.
QRect inside_outline(const scene_data *scene)
{
    for (const object_data *o : scene->object_list) {
        if (o->layer == layer_board && o->kind == kind_rectangle) {
            const int pen = int(o->penwidth);
            return QRect(o->point1, QSize(o->width, o->height)).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        }
    }
    return QRect();
}

}  // namespace

// On a shipped example every text can be read: no two texts overlap, and
// none lies on a part's body (its lines, shapes, pins and pads); a pin's
// texts may only lie on their own part's body, where the symbol puts them.
// On the board the texts are measured by their ink, lie on no track and
// stay inside the board outline, where the fab cuts.
void tst_example_projects::no_text_lies_on_another()
{
    QFETCH(QString, path);
    QVERIFY(open_project(path));
    int texts_seen = 0;
    QStringList faults;
    for (const document_record &d : open_documents()) {
        if (!d.view)
            continue;
        set_current_data(d.view, d.scene);
        QVector<placed_text> texts = texts_of(d.scene);
        texts_seen += texts.size();
        const bool board = d.kind == document_board;
        const QRect outline = board ? inside_outline(d.scene) : QRect();
        if (board) {
            QVERIFY(!outline.isEmpty());
            for (placed_text &t : texts) {
                t.rect = ink_box(t.object);
                if (!outline.contains(t.rect))
                    faults << QStringLiteral("%1: %2 (%3) crosses the board outline (%4)")
                                  .arg(d.name, t.what, rect_text(t.rect), rect_text(outline));
                for (const object_data *o : d.scene->object_list)
                    if (o->kind == kind_wire && is_copper(o) && track_meets(o, t.rect))
                        faults << QStringLiteral("%1: %2 (%3) lies on a track from %4,%5 to %6,%7")
                                      .arg(d.name, t.what, rect_text(t.rect))
                                      .arg(o->point1.x())
                                      .arg(o->point1.y())
                                      .arg(o->point2.x())
                                      .arg(o->point2.y());
            }
        }
        for (int i = 0; i < texts.size(); ++i) {
            const placed_text &t = texts.at(i);
            for (int j = i + 1; j < texts.size(); ++j)
                if (t.rect.intersects(texts.at(j).rect))
                    faults << QStringLiteral("%1: %2 (%3) overlaps %4 (%5)")
                                  .arg(d.name, t.what, rect_text(t.rect), texts.at(j).what,
                                       rect_text(texts.at(j).rect));
            for (const object_data *o : d.scene->object_list) {
                if (!o->owner || is_label(o) || o == t.object)
                    continue;
                if (!is_label(t.object) && o->owner == t.object->owner)
                    continue;
                if (t.rect.intersects(o->rect))
                    faults << QStringLiteral("%1: %2 (%3) lies on %4's body (kind %5, %6)")
                                  .arg(d.name, t.what, rect_text(t.rect), o->owner->ident)
                                  .arg(o->kind)
                                  .arg(rect_text(o->rect));
            }
        }
    }
    for (const QString &fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
    QVERIFY(texts_seen > 40);
}

void tst_example_projects::each_part_covers_its_objects_data()
{
    example_rows();
}

void tst_example_projects::each_part_covers_its_objects()
{
    QFETCH(QString, path);
    QVERIFY(open_project(path));
    int parts_of_several = 0;
    for (const document_record &d : open_documents()) {
        if (!d.view)
            continue;
        for (const myComponent *component : d.view->components) {
            QRect united;
            for (const object_data *o : component->objects)
                united |= o->rect;
            QVERIFY2(component->rect == united, qPrintable(component->ident));
            parts_of_several += component->objects.size() > 2;
        }
    }
    QVERIFY(parts_of_several > 10);
}

void tst_example_projects::board_is_routed_and_clean_data()
{
    example_rows();
}

void tst_example_projects::board_is_routed_and_clean()
{
    QFETCH(QString, path);
    QVERIFY(open_project(path));
    link_components_to_footprints();
    view_data *board = board_record();
    set_current_data(board, scene_of(board));
    compute_board_connectivity();
    for (const object_data *o : current_scene_data->object_list)
        QVERIFY2(o->net >= 0,
                 qPrintable(QStringLiteral("a copper conflict at %1,%2").arg(o->rect.x()).arg(o->rect.y())));
    rebuild_ratsnest();
    QCOMPARE(ratsnest_lines.size(), 0);
    const working_clearance_scope clearance(example_clearance, example_clearance, example_clearance);
    insulation_check_all();
    QStringList close;
    for (const object_data *o : current_scene_data->object_list)
        if (o->highlight)
            close << QStringLiteral("%1 at %2,%3").arg(o->kind).arg(o->rect.center().x()).arg(o->rect.center().y());
    QVERIFY2(close.isEmpty(), qPrintable(close.join(QStringLiteral("; "))));
}

// The touch graph kept between net runs holds none of a closed board's
// objects, and the board opened again gets the nets it got the first time.
void tst_example_projects::a_close_lets_go_of_the_board()
{
    const QString path = projects_root() + QStringLiteral("/Projects/") + example_project_names().first();
    auto board_nets = [&] {
        QVector<qint32> nets;
        if (!open_project(path))
            return nets;
        link_components_to_footprints();
        view_data *board = board_record();
        set_current_data(board, scene_of(board));
        compute_board_connectivity();
        for (const object_data *o : current_scene_data->object_list)
            nets.append(o->net);
        return nets;
    };
    const QVector<qint32> first = board_nets();
    QVERIFY(!first.isEmpty());
    QVERIFY(!kept_touch_graph().objects().isEmpty());
    close_all_documents();
    QVERIFY(kept_touch_graph().objects().isEmpty());
    QCOMPARE(board_nets(), first);
}

void tst_example_projects::regenerating_gives_the_same_bytes()
{
    test_environment env;
    QString error;
    QVERIFY2(write_example_projects(projects_root() + QStringLiteral("/Library"), env.path(), &error),
             qPrintable(error));
    for (const QString &name : example_project_names())
        QVERIFY2(bytes_of(env.path() + QLatin1Char('/') + name)
                     == bytes_of(projects_root() + QStringLiteral("/Projects/") + name),
                 qPrintable(name + QStringLiteral(" differs from a fresh write")));
}

void tst_example_projects::a_folder_it_cannot_write_is_reported()
{
    // A file stands where the projects folder would be: the tool says so
    // and goes on, with no box for nobody to answer.
    test_environment env;
    const QString blocked = env.path() + QStringLiteral("/blocked");
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString error;
    QVERIFY(!write_example_projects(projects_root() + QStringLiteral("/Library"), blocked, &error));
    QVERIFY2(error.startsWith(QStringLiteral("cannot write ") + blocked + QStringLiteral("/blinker_555.tvn")),
             qPrintable(error));
}

QTEST_MAIN(tst_example_projects)
#include "tst_example_projects.moc"
