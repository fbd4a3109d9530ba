#pragma once
// A large project shaped like a real dense board, made from the starter
// library through the program's own writer, for measuring the program on
// designs as users draw them: footprints in rows (two-pad chips, two-pad
// through-hole parts, DIP-16s), each pad with a short stub to a lane of the
// routing channel beside its row, nets of 3 to 20 pads that run along the
// lanes on the bottom copper and reach them from the top through vias, one
// ground net with a lane in every channel and four hatched ground planes,
// the board outline and silk; and sheets whose components, wires, ports and
// ground symbols give the same netlist, so that Update Netlist keeps the
// board as it is. Every coordinate keeps the clearance below apart, so the
// insulation check at that clearance finds nothing. The same seed and scale
// give the same file, byte for byte.

#include <QString>
#include <QtGlobal>

// The clearance the board is laid out for, 0.2 mm in internal units; the
// planes keep it as their spacing.
constexpr qint32 dense_board_clearance = 787;

// How the ground net is drawn: routed like the others, with a lane in
// every channel and the spines (the default), or joined by its planes
// only: its pads keep their stubs and the joins along their row's edge,
// but no drop, lane, via or spine, so that its copper falls apart into
// many groups that the ratsnest has to join.
enum class dense_ground { routed, by_planes };

// What the generator drew.
struct dense_board_figures {
    int footprints = 0;
    int pads = 0;
    int tracks = 0;  // copper wires of the board
    int vias = 0;
    int nets = 0;  // the ground net among them
    int ground_pads = 0;
    int sheets = 0;
    int planes = 0;
    int channels = 0;
    int lanes = 0;        // over all channels, the ground lanes among them
    double width_mm = 0;  // the board outline
    double height_mm = 0;
};

// Writes the project for the seed to path, from the library folder holding
// SDT/ and PCB/. A scale of 1 gives about 2000 footprints; other scales
// (0.01 to 20) give boards of about that many times them, the shape kept.
// False, with error set, when a library part is missing, the scale is out
// of range or the file cannot be written.
bool write_dense_board(const QString &library_dir, quint32 seed, double scale, const QString &path, QString *error,
                       dense_board_figures *figures = nullptr, dense_ground ground = dense_ground::routed);
