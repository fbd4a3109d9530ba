/*
 * Pairs sheet components with board footprints through a hash on idstamp: the sheets' links are
 * cleared, their components indexed, then each footprint looks up its matches.
 */
#include "design/board/component_links.h"

#include <QHash>
#include <QVector>

#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/view_data.h"

void link_components_to_footprints()
{
    link_components_to_footprints(sheet_records(), board_record());
}

void link_components_to_footprints(const QList<view_data *> &sheets, view_data *board)
{
    // Done before the board is tested, so that without a board no component keeps an old link.
    for (view_data *sheet : sheets) {
        for (myComponent *c : qAsConst(sheet->components))
            c->counterpart = nullptr;
    }
    if (!board)
        return;
    // The sheets' components by idstamp, in sheet and list order.
    QHash<qint32, QVector<myComponent *>> by_idstamp;
    for (view_data *sheet : sheets) {
        for (myComponent *c : qAsConst(sheet->components))
            by_idstamp[c->idstamp].append(c);
    }
    for (myComponent *f : qAsConst(board->components)) {
        // Stays null when no sheet has this idstamp: value() then gives an empty vector.
        f->counterpart = nullptr;
        for (myComponent *c : by_idstamp.value(f->idstamp)) {
            f->counterpart = c;
            c->counterpart = f;
        }
    }
}
