#pragma once
// A library part read from its file through the program's reader and kept
// as plain copies, so that it can be placed many times into a project
// while the project's documents are open.

#include <QPoint>
#include <QString>
#include <QVector>
#include <vector>

#include "design/records/object_data.h"

class myComponent;
struct node_data;

struct part_template {
    QString alias;
    qint32 partcount = 1;
    QString ungatedpins;
    quint8 pinnumbervisible = 1;
    quint8 pinnamevisible = 1;
    QVector<QPoint> nodes;
    std::vector<object_data> objects;  // node1 and node2 cleared
    QVector<int> node1, node2;         // node indexes of each object, -1 for none

    // Reads the symbol or footprint file; false (error set) when the reader
    // refuses it.
    bool read(const QString &path, QString *error);
};

// How a placed part stands: turned a quarter clockwise and mirrored left to
// right about its anchor before it moves there.
struct placement {
    QPoint at;
    bool turned = false;
    bool mirrored = false;
};

// Places a copy of the part into the current document as a new component
// (its objects into the scene, its nodes into the node list). Answers the
// component; pin_nodes gets the node of every pin or pad by number.
myComponent *place_part(const part_template &part, const placement &where, QVector<node_data *> &pin_nodes);
