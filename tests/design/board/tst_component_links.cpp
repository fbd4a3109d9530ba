// The links between schematic components and board footprints, and the
// board nets of a project.

#include <QtTest>
#include <algorithm>

#include "design/board/board_connectivity.h"
#include "design/board/component_links.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "file_fixture.h"
#include "sample_designs.h"

class tst_component_links : public QObject {
    Q_OBJECT

private slots:
    void footprints_link_by_idstamp_and_keep_their_pad_nets();
};

void tst_component_links::footprints_link_by_idstamp_and_keep_their_pad_nets()
{
    file_fixture f;
    build_sample_project(f);
    view_data *sheet = f.sheets().first();
    f.make_current(sheet);
    myComponent *part = sheet->components.first();
    QCOMPARE(part->idstamp, 1);
    myComponent *u1 = f.board()->components.at(0);
    myComponent *tp1 = f.board()->components.at(1);
    u1->counterpart = nullptr;
    tp1->counterpart = part;  // a stale link goes
    link_components_to_footprints();
    QCOMPARE(u1->counterpart, part);
    QCOMPARE(part->counterpart, u1);
    QVERIFY(!tp1->counterpart);

    f.make_current(f.board());
    compute_board_connectivity();
    const QList<object_data *> &objects = f.scene(f.board())->object_list;
    QVector<qint32> pad_marks, track_nets;
    object_data *via = nullptr;
    for (object_data *o : objects) {
        if (o->kind == kind_pad)
            pad_marks.append(o->node1->net);
        else if (o->kind == kind_wire)
            track_nets.append(o->net);
        else if (o->kind == kind_via)
            via = o;
    }
    // U1's pads keep 3 and 5; the pad of TP1, placed on the board alone,
    // loses its net; the via takes 5 through the track from U1's pad 2,
    // and the track from the via to TP1's pad joins 5 and 0.
    std::sort(pad_marks.begin(), pad_marks.end());
    QCOMPARE(pad_marks, (QVector<qint32>{0, 3, 5}));
    QVERIFY(via);
    QCOMPARE(via->node1->net, 5);
    QCOMPARE(via->net, 5);
    std::sort(track_nets.begin(), track_nets.end());
    QCOMPARE(track_nets, (QVector<qint32>{-1, 5}));
}

QTEST_MAIN(tst_component_links)
#include "tst_component_links.moc"
