#include "design/board/idstamp_sharing.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <limits>
#include <vector>

#include "design/records/my_component.h"
#include "design/records/view_data.h"
#include "design/stored/message_quote.h"

namespace {

// Where the first ident of each idstamp is kept while the idstamps are
// looked through: one slot a number when they lie close together, as the
// idstamps a program hands out one after the other do, else a hash.
class first_seen {
public:
    first_seen(qint32 largest, int count)
    {
        if (largest > 0 && largest <= 4 * qint64(count) + 1024)
            dense.assign(size_t(largest) + 1, nullptr);
    }
    // The ident first seen with the idstamp; the given one when none was.
    const QString *take(qint32 idstamp, const QString *ident)
    {
        if (!dense.empty() && idstamp < qint32(dense.size())) {
            const QString *&slot = dense[size_t(idstamp)];
            if (!slot)
                slot = ident;
            return slot;
        }
        const auto found = sparse.constFind(idstamp);
        if (found != sparse.constEnd())
            return found.value();
        sparse.insert(idstamp, ident);
        return ident;
    }

private:
    std::vector<const QString *> dense;
    QHash<qint32, const QString *> sparse;
};

// The idstamps in question: carried on the sheets by more than one ident,
// or by more than one footprint. largest is the largest idstamp in use.
QSet<qint32> shared_idstamps(const QList<view_data *> &sheets, const view_data *board, qint32 largest)
{
    QSet<qint32> shared;
    int count = 0;
    for (const view_data *sheet : sheets)
        count += sheet->components.size();
    first_seen on_sheets(largest, count);
    for (const view_data *sheet : sheets) {
        for (const myComponent *c : sheet->components) {
            if (c->idstamp <= 0)
                continue;
            const QString *first = on_sheets.take(c->idstamp, &c->ident);
            if (first != &c->ident && *first != c->ident)
                shared.insert(c->idstamp);
        }
    }
    if (board) {
        // A footprint's own ident marks its idstamp seen: a second
        // footprint of the idstamp finds another's.
        first_seen on_board(largest, board->components.size());
        for (const myComponent *f : board->components) {
            if (f->idstamp > 0 && on_board.take(f->idstamp, &f->ident) != &f->ident)
                shared.insert(f->idstamp);
        }
    }
    return shared;
}

// The numbers handed out: the next above the largest in use, or, once that
// is the largest an idstamp can be, the smallest positive one no component
// carries, of either sign.
class idstamp_source {
public:
    idstamp_source(const QList<view_data *> &sheets, view_data *board, qint32 &counter)
        : sheets(sheets), board(board), counter(counter)
    {
    }
    qint32 next()
    {
        if (counter < std::numeric_limits<qint32>::max())
            return ++counter;
        if (!used_known) {
            used_known = true;
            QList<view_data *> views = sheets;
            if (board)
                views.append(board);
            for (const view_data *view : qAsConst(views)) {
                for (const myComponent *c : view->components)
                    used.insert(c->idstamp);
            }
        }
        free_below = first_free_idstamp(used, free_below);
        used.insert(free_below);
        return free_below;
    }

private:
    const QList<view_data *> &sheets;
    view_data *board;
    qint32 &counter;
    bool used_known = false;
    QSet<qint32> used;
    qint32 free_below = 1;
};

}  // namespace

qint32 first_free_idstamp(const QSet<qint32> &used, qint32 from)
{
    while (used.contains(from) || used.contains(-from))
        ++from;
    return from;
}

QList<idstamp_change> separate_shared_idstamps(const QList<view_data *> &sheets, view_data *board, qint32 &counter)
{
    QList<idstamp_change> changes;
    const QSet<qint32> shared = shared_idstamps(sheets, board, counter);
    if (shared.isEmpty())
        return changes;
    idstamp_source source(sheets, board, counter);

    // The idstamp each ident of a shared idstamp has now; the idstamps whose
    // first ident was met.
    QHash<QPair<qint32, QString>, qint32> stamp_of;
    QSet<qint32> met;
    for (view_data *sheet : sheets) {
        for (myComponent *c : qAsConst(sheet->components)) {
            if (!shared.contains(c->idstamp))
                continue;
            const QPair<qint32, QString> key(c->idstamp, c->ident);
            qint32 stamp = stamp_of.value(key);
            if (stamp == 0) {
                stamp = met.contains(c->idstamp) ? source.next() : c->idstamp;
                met.insert(c->idstamp);
                stamp_of.insert(key, stamp);
            }
            if (stamp != c->idstamp) {
                changes.append({c->ident, sheet->name, c->idstamp, stamp});
                c->idstamp = stamp;
            }
        }
    }
    if (!board)
        return changes;

    QSet<qint32> taken;
    QList<myComponent *> rest;
    QList<qint32> rest_before;
    for (myComponent *f : qAsConst(board->components)) {
        if (!shared.contains(f->idstamp))
            continue;
        const qint32 stamp = stamp_of.value(qMakePair(f->idstamp, f->ident));
        if (stamp == 0 || taken.contains(stamp)) {
            rest.append(f);
            rest_before.append(f->idstamp);
            continue;
        }
        taken.insert(stamp);
        if (stamp != f->idstamp) {
            changes.append({f->ident, board->name, f->idstamp, stamp});
            f->idstamp = stamp;
        }
    }
    for (int i = 0; i < rest.size(); ++i) {
        myComponent *f = rest.at(i);
        const qint32 before = rest_before.at(i);
        if (!taken.contains(before)) {
            taken.insert(before);
            continue;
        }
        f->idstamp = -source.next();
        changes.append({f->ident, board->name, before, f->idstamp});
    }
    return changes;
}

QString idstamp_changes_message(const QList<idstamp_change> &changes)
{
    // A box lists a few changes, each name cut to a readable length.
    constexpr int listed_max = 10;
    QStringList listed;
    for (int i = 0; i < changes.size() && i < listed_max; ++i) {
        const idstamp_change &c = changes.at(i);
        const QString what =
            c.after < 0 ? QCoreApplication::translate("idstamp_sharing", "%1 on %2: idstamp %3 becomes %4, a footprint "
                                                                         "placed on the board alone")
                        : QCoreApplication::translate("idstamp_sharing", "%1 on %2: idstamp %3 becomes %4");
        listed.append(QStringLiteral("- ")
                      + what.arg(QLatin1Char('"') + message_quote(c.ident) + QLatin1Char('"'),
                                 QLatin1Char('"') + message_quote(c.document) + QLatin1Char('"'))
                            .arg(c.before)
                            .arg(c.after));
    }
    if (changes.size() > listed_max)
        listed.append(QCoreApplication::translate("idstamp_sharing", "and %1 more").arg(changes.size() - listed_max));
    return QCoreApplication::translate("idstamp_sharing",
                                       "Components of different idents, or several footprints, share an idstamp "
                                       "in this file, which links a component with its footprint. They were given "
                                       "idstamps of their own, so that Update Netlist keeps each footprint with "
                                       "the component of its ident:\n%1\nThe file is unchanged until you save it.")
        .arg(listed.join(QLatin1Char('\n')));
}
