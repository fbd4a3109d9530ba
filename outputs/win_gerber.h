#pragma once
// The Gerber output dialog: in Gerber mode one RS-274X file per board layer
// marked for output, in board-and-drills mode one file of the Board layer
// with a flash for every drilled hole. The file text comes from
// gerber_writer; this dialog names, asks and writes.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QVector>

class My_Layers;
class QCheckBox;
class QLineEdit;
struct gerber_options;
struct object_data;

class win_gerber : public QDialog {
    Q_OBJECT

public:
    // mode 0 Gerber, 1 board and drills.
    win_gerber(QWidget *parent, Qt::WindowFlags flags, int mode);

    bool mode = false;  // board and drills
    My_Layers *layers = nullptr;
    QLineEdit *name_edit = nullptr;
    QLineEdit *folder_edit = nullptr;
    QCheckBox *only_selected = nullptr;

    // The file of one layer of the current document; empty, with error
    // set, when a value lies outside the number format. The planes it
    // writes no copper of are added to planes_without_copper, when given.
    QByteArray write_layer_file(int layer, QString &error,
                                QList<const object_data *> *planes_without_copper = nullptr) const;
    static QString format_number(int value, bool with_point);

    // While the planes are only sketched, the planes the files of the
    // layers take get hatches filled for the board as it stands, which the
    // files hold in place of the stale ones. False when the board's nets
    // do not allow the fill. Why each plane that the files then hold no
    // copper of has none goes to planes_without_copper.
    bool fill_sketched_planes(const QList<int> &file_layers);
    // The same for the current document with the options of a run, into
    // hatches and without_copper (cleared first), the dialog's settings
    // aside: for whatever writes the files as this dialog does.
    static bool sketched_plane_hatches(const QList<int> &file_layers, const gerber_options &options,
                                       QHash<const object_data *, QVector<QPoint>> &hatches,
                                       QStringList &without_copper);
    // On a board read as filled, each of the planes that the files hold
    // no copper of (their stored hatch is empty) goes to
    // planes_without_copper, with what a fill of it would give now; the
    // stored hatches, which the files hold, are left as they are.
    void name_planes_stored_empty(const QList<const object_data *> &written_empty);
    QHash<const object_data *, QVector<QPoint>> plane_hatches;
    QStringList planes_without_copper;

public slots:
    void change_directory();
    void accept() override;
};
