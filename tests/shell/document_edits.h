#pragma once
// Edits of the current document made the way the canvas tools make them:
// one undo macro of the canvas's commands on the current view's stack,
// named like the action that starts it.

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;
struct node_data;
struct object_data;

// A wire between two new nodes ("Insert Wire").
object_data *draw_wire(const QPoint &from, const QPoint &to);
// A free text ("Insert Text").
object_data *draw_text(const QString &text, const QPoint &at);
// A rectangle on the Normal layer ("Insert Rectangle").
object_data *draw_rectangle(const QRect &rect);
// A through pad on a new node ("Insert Pad/Via").
object_data *draw_pad(qint32 number, const QPoint &at);
// A via on a new node ("Insert Pad/Via").
object_data *draw_via(const QPoint &at);
// A ground plane of the net, grid 2500 and spacing 1000, on the copper
// layer, its outline the rectangle's corners ("Ground Plane").
object_data *draw_ground_plane(const QRect &outline, const QString &net, quint8 layer);
// A left click on the current view's viewport at the scene point, with the
// mouse moved there first, as the user places with the current tool.
bool click_on_view(const QPoint &scene);
// A modal step for the object properties dialog: types the text into its
// text field, when it has one, and presses "Ok".
void accept_object_dialog(QWidget *modal, const QString &text);
// Deletes the object with the canvas's delete command ("Delete").
void delete_object(object_data *object);
// The stored bytes of a file.
QByteArray file_bytes(const QString &path);
