#pragma once
// Builds a project from library parts: symbols on a sheet joined by wires,
// power symbols and ports; the footprints of the same components on the
// board, joined by tracks; pad nets as the sheet's netlist gives them.

#include <QMap>
#include <QPoint>
#include <QString>
#include <QVector>
#include <memory>

#include "tools/library_maker/part_template.h"

class myComponent;
struct node_data;
struct view_data;
struct scene_data;

class project_builder {
public:
    // library_dir holds SDT/ and PCB/. Starts a new project.
    project_builder(const QString &library_dir, QString *error);

    // A sheet and the board; each call makes that document current.
    void begin_sheet(const QString &name, const QString &title);
    void begin_board(const QString &name, QPoint origin);
    void use_sheet();
    void use_board();

    // A symbol on the sheet and, unless link is empty, the component's
    // footprint on the board at footprint_at. Answers the idstamp.
    int component(const QString &symbol, const QString &ident, const QString &value, const QString &link,
                  const placement &on_sheet, QPoint footprint_at);

    // The sheet node of a component's pin, and the board node of its pad.
    node_data *pin(const QString &ident, int number) const;
    node_data *pad(const QString &ident, int number) const;
    // A power symbol on the sheet; power_up draws a bar above the node,
    // otherwise a ground below it.
    node_data *power(QPoint at, const QString &name, bool power_up);
    // Wires on the sheet from a through the corner points to b.
    void wire(node_data *a, const QVector<QPoint> &corners, node_data *b);
    // A junction node on the sheet or board (the current document).
    node_data *junction(QPoint at);
    // Tracks on the board from a through the corner points to b.
    void track(node_data *a, const QVector<QPoint> &corners, node_data *b, quint8 layer, qint32 width);

    // The board outline and its ground plane, then the pad nets from the
    // sheet, the board's copper nets and the plane's hatch.
    void finish_board(QPoint top_left, QPoint bottom_right, const QString &plane_net);
    void add_info(const QString &name, const QString &html);
    bool save(const QString &path);

    // Board nets from the sheet: ports and power symbols name them, equal
    // names join, a pad takes the net of its pin.
    void assign_pad_nets();

private:
    const part_template *load(const QString &path);
    // Both ends exist; otherwise the error says so.
    bool ends_known(const node_data *a, const node_data *b);

    QString library;
    QString *error;
    QMap<QString, std::shared_ptr<part_template>> templates;
    view_data *sheet_view = nullptr;
    scene_data *sheet_scene = nullptr;
    view_data *board_view = nullptr;
    scene_data *board_scene = nullptr;
    QMap<QString, QVector<node_data *>> pins;
    QMap<QString, QVector<node_data *>> pads;
    QMap<QString, myComponent *> footprints;
    int next_idstamp = 1;
    QMap<QString, qint32> named_nets;  // the net of each name on the sheet
};
