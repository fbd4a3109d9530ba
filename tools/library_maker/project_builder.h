#pragma once
// Builds a project from library parts: symbols on one or more sheets joined
// by wires, power symbols and ports; the footprints of the same components
// on the board, joined by tracks and vias, with hatched ground planes; pad
// nets as the sheets' netlist gives them.

#include <QMap>
#include <QPoint>
#include <QString>
#include <QVector>
#include <memory>

#include "tools/library_maker/part_template.h"

class myComponent;
struct node_data;
struct object_data;
struct view_data;
struct scene_data;

class project_builder {
public:
    // library_dir holds SDT/ and PCB/. Starts a new project.
    project_builder(const QString &library_dir, QString *error);

    // A sheet and the board; each call makes that document current. Sheets
    // come in the order begun; use_sheet makes the last one begun current.
    void begin_sheet(const QString &name, const QString &title, const QString &number = QStringLiteral("1"));
    void begin_board(const QString &name, QPoint origin);
    void use_sheet();
    void use_board();
    // Makes the sheet of that index (in the order begun) the current one.
    void select_sheet(int index);
    // The title block's organization on the sheets begun afterwards.
    void set_organization(const QString &text) { organization = text; }
    // The page of the current sheet.
    void set_page(qint32 width, qint32 height);

    // The library part at the path below the library folder ("SDT/..." or
    // "PCB/..."), or none (error set).
    const part_template *library_part(const QString &path);

    // A symbol on the sheet and, unless link is empty, the component's
    // footprint on the board at footprint_at. Answers the idstamp.
    int component(const QString &symbol, const QString &ident, const QString &value, const QString &link,
                  const placement &on_sheet, QPoint footprint_at);
    // The same with the footprint turned or mirrored as on_board says.
    int component(const QString &symbol, const QString &ident, const QString &value, const QString &link,
                  const placement &on_sheet, const placement &on_board);

    // The sheet node of a component's pin, and the board node of its pad.
    node_data *pin(const QString &ident, int number) const;
    node_data *pad(const QString &ident, int number) const;
    // A power symbol on the sheet; power_up draws a bar above the node,
    // otherwise a ground below it.
    node_data *power(QPoint at, const QString &name, bool power_up);
    // A port on the sheet, its name on the side the position gives.
    node_data *port(QPoint at, const QString &name, quint8 position);
    // Wires on the sheet from a through the corner points to b.
    void wire(node_data *a, const QVector<QPoint> &corners, node_data *b);
    // A junction node on the sheet or board (the current document).
    node_data *junction(QPoint at);
    // Tracks on the board from a through the corner points to b.
    void track(node_data *a, const QVector<QPoint> &corners, node_data *b, quint8 layer, qint32 width);
    // A through via on the board; answers its node.
    node_data *via(QPoint at, qint32 width, qint32 drill);
    // Moves the ident or value (kind) of the component on the current
    // document by the offset, as a user drags a text clear of its
    // neighbours.
    void move_text(const QString &ident, quint8 kind, QPoint by);
    // A text on the board's top silk.
    void silk_text(QPoint at, const QString &text, qint8 height);

    // The board outline, a rectangle on the board layer.
    void outline(QPoint top_left, QPoint bottom_right);
    // A ground plane of the net name on the layer over the outline points,
    // with its spacing (clearance to other nets), hatch grid and style.
    void plane(const QVector<QPoint> &points, quint8 layer, const QString &net, qint32 spacing, qint32 grid,
               quint8 style);
    // The pad nets from the sheets, the board's copper nets and the hatch
    // of every plane.
    void finish_board();
    // The board outline and one ground plane on the bottom 2500 inside it,
    // then finish_board.
    void finish_board(QPoint top_left, QPoint bottom_right, const QString &plane_net);
    void add_info(const QString &name, const QString &html);
    bool save(const QString &path);

    // Board nets from the sheets as the netlist gives them: ports and power
    // symbols name them, equal names join, a pad takes the net of its pin.
    void assign_pad_nets();

private:
    const part_template *load(const QString &path);
    // Both ends exist; otherwise the error says so.
    bool ends_known(const node_data *a, const node_data *b);

    QString library;
    QString *error;
    QMap<QString, std::shared_ptr<part_template>> templates;
    QString organization = QStringLiteral("Ardvin examples");
    QList<view_data *> sheet_views;
    QList<scene_data *> sheet_scenes;
    view_data *sheet_view = nullptr;  // the last sheet begun
    scene_data *sheet_scene = nullptr;
    view_data *board_view = nullptr;
    scene_data *board_scene = nullptr;
    QMap<QString, QVector<node_data *>> pins;
    QMap<QString, QVector<node_data *>> pads;
    QMap<QString, myComponent *> footprints;
    int next_idstamp = 1;
    QVector<object_data *> planes;
    QMap<QString, qint32> plane_nets;  // the net of each plane's name
};
