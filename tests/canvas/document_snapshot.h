#pragma once
// A deep, canonical text of a document for comparing it before and after
// edits: every node, object and component in list order, with every stored
// field and every link given by record identity. Two snapshots are equal
// exactly when the same records stand in the same places with the same
// values and links.

#include <QString>

class myGraphicsView;
class myGraphicsScene;

// Names records by the order in which the snapshots of one test meet them
// ("N3", "O12", "C1"), so that identity shows without raw addresses.
void reset_record_names();

// with_selection adds the selection flags and lists.
QString document_snapshot(myGraphicsView *view, myGraphicsScene *scene, bool with_selection = false);

// The document's invariants: lists without duplicates, links that stay
// inside the document and agree with each other, the scene sorted by
// layer, selection lists, hover links (and, for the current document, the
// hit list and press and cursor nodes) naming only records of the
// document. Empty when
// all hold, else one line per breach.
QString document_faults(myGraphicsView *view, myGraphicsScene *scene);

// The first line where two snapshots differ, with both versions; empty when
// they are equal.
QString snapshot_difference(const QString &expected, const QString &actual);

// Fails the running test when the snapshots differ or the document breaks
// an invariant.
#define CHECK_SNAPSHOT(expected, actual)                                                                               \
    do {                                                                                                               \
        const QString difference_ = snapshot_difference((expected), (actual));                                         \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                                      \
    } while (false)
#define CHECK_DOCUMENT(view, scene)                                                                                    \
    do {                                                                                                               \
        const QString faults_ = document_faults((view), (scene));                                                      \
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_));                                                              \
    } while (false)
