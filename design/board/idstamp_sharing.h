#pragma once
// One idstamp belongs to one schematic component (all its parts, which carry
// one ident) and to at most one board footprint. A file can hold the same
// idstamp on components of different idents, or on two footprints: the
// update of the board would then take one footprint for the other's and
// remove it, and the bill of materials would count two components as one.
// Such components are given idstamps of their own, and each footprint
// follows the component of its ident.

#include <QList>
#include <QSet>
#include <QString>

struct view_data;

// What one change gave: the component or footprint by ident, the document
// it stands in, and its idstamp before and after.
struct idstamp_change {
    QString ident;
    QString document;
    qint32 before = 0;
    qint32 after = 0;
};

// For every positive idstamp that components of more than one ident carry on
// the sheets, or that more than one footprint of the board carries:
// - on the sheets, the ident met first (sheet and list order) keeps the
//   idstamp, and every further ident takes the next number of counter for
//   all its parts;
// - on the board, each such footprint, in list order, takes the idstamp of
//   the sheets' component of its ident, when no earlier footprint took it;
//   the first of the rest takes the idstamp it had, when no footprint took
//   that either; every other one becomes a footprint placed on the board
//   alone (the negative of the next number of counter), kept by the update.
// counter holds the largest idstamp in use and is raised by each number
// taken. Answers the changes in the order made; none for a sound project.
QList<idstamp_change> separate_shared_idstamps(const QList<view_data *> &sheets, view_data *board, qint32 &counter);

// The smallest number from from on (a positive one) that used holds
// neither as it is nor as its negative: a footprint placed on the board
// alone carries the negative of the number it was given.
qint32 first_free_idstamp(const QSet<qint32> &used, qint32 from = 1);

// The box's text that lists the changes (a few of them when many).
QString idstamp_changes_message(const QList<idstamp_change> &changes);
