#pragma once
// The ratsnest tree of one net over its pads, given by their points and
// copper groups in list order: the pads of the first pad's group start the
// tree; then, as long as pads are left, the shortest (rest pad, tree pad)
// pair joins the tree with all rest pads of its group. Ties go to the
// earlier rest pad, then to the tree pad that joined first.

#include <vector>

#include <QPoint>

struct ratsnest_join {
    int rest_pad;  // the pad that joins the tree
    int tree_pad;  // the tree pad it joins; -1 beyond every square compared
};

// Appends the joins of the net's tree, in the order they are made, to
// joins (pads given by their places in points and groups).
void grow_ratsnest_tree(const std::vector<QPoint> &points, const std::vector<qint32> &groups,
                        std::vector<ratsnest_join> &joins);
