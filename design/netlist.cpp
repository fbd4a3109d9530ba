// The schematic netlist and the not-connected report. The wire flood keeps
// the depth-first order of a recursion (node1 before node2 of each wire) on
// an explicit stack, with a set for membership. The name merge visits only
// the named entries, the only ones its tests can match, and moves whole
// nets and names through indexes; the report looks pins and nets up in
// hashes and visits the pin numbers that exist, never a range of numbers.

#include "design/netlist.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/view_data.h"
#include "design/window_hooks.h"

QVector<netlist_entry> netlist_entries;

void flood_schematic_net(QList<node_data *> &list, node_data *node)
{
    QSet<const node_data *> seen(list.cbegin(), list.cend());
    struct frame {
        node_data *node;
        int wire;
        bool second_end;
    };
    QVector<frame> stack;
    auto enter = [&](node_data *n) {
        list.append(n);
        seen.insert(n);
        stack.append({n, 0, false});
    };
    enter(node);
    while (!stack.isEmpty()) {
        frame &top = stack.last();
        if (top.wire >= top.node->connected.size()) {
            stack.removeLast();
            continue;
        }
        const object_data *wire = top.node->connected.at(top.wire);
        node_data *here = top.node;
        node_data *next = top.second_end ? wire->node2 : wire->node1;
        if (top.second_end)
            ++top.wire;
        top.second_end = !top.second_end;
        if (next && next != here && !seen.contains(next))
            enter(next);  // invalidates top
    }
}

namespace {

// The pads of the board's footprints by number, the later pad of a number
// winning; filled per footprint on first use.
class footprint_pads {
public:
    explicit footprint_pads(const view_data *board)
    {
        if (board)
            on_board = QSet<const myComponent *>(board->components.cbegin(), board->components.cend());
    }
    object_data *pad(const myComponent *component, qint32 number)
    {
        if (!component || !component->counterpart || !on_board.contains(component->counterpart))
            return nullptr;
        const myComponent *footprint = component->counterpart;
        auto found = pads.find(footprint);
        if (found == pads.end()) {
            QHash<qint32, object_data *> numbers;
            for (object_data *object : footprint->objects) {
                if (object->kind == kind_pad)
                    numbers.insert(object->number, object);
            }
            found = pads.insert(footprint, numbers);
        }
        return found->value(number, nullptr);
    }

private:
    QSet<const myComponent *> on_board;
    QHash<const myComponent *, QHash<qint32, object_data *>> pads;
};

}  // namespace

void merge_netlist_names(QVector<netlist_entry> &entries)
{
    QVector<int> named;
    QHash<qint32, QVector<int>> members;  // net -> entries of the net
    for (int i = 0; i < entries.size(); ++i) {
        members[entries.at(i).net].append(i);
        if (!entries.at(i).name.isEmpty())
            named.append(i);
    }
    for (const int i : qAsConst(named)) {
        const QString name_a = entries.at(i).name;
        const qint32 net_a = entries.at(i).net;
        for (const int k : qAsConst(named)) {
            const QString name_b = entries.at(k).name;
            const qint32 net_b = entries.at(k).net;
            if (net_b != net_a && name_b == name_a) {
                QVector<int> moved = members.take(net_b);
                for (const int m : qAsConst(moved))
                    entries[m].net = net_a;
                members[net_a] += moved;
            } else if (name_b != name_a && net_b == net_a) {
                for (const int m : qAsConst(named)) {
                    if (entries.at(m).name == name_b)
                        entries[m].name = name_a;
                }
            }
        }
    }
}

QVector<netlist_entry> build_netlist(const QList<view_data *> &sheets, const view_data *board)
{
    for (view_data *sheet : sheets) {
        for (node_data *node : qAsConst(sheet->nodes))
            node->net = 0;
    }
    QVector<netlist_entry> entries;
    footprint_pads pads(board);
    qint32 net = 1;
    QList<node_data *> group;
    for (view_data *sheet : sheets) {
        for (node_data *start : qAsConst(sheet->nodes)) {
            if (start->net != 0)
                continue;
            group.clear();
            flood_schematic_net(group, start);
            for (node_data *node : qAsConst(group)) {
                node->net = net;
                const object_data *owner = node->owner;
                if (!owner)
                    continue;
                if (owner->kind == kind_port || owner->kind == kind_power)
                    entries.append({owner->text, nullptr, 0, net, nullptr});
                else if (owner->kind == kind_pin)
                    entries.append(
                        {QString(), owner->owner, owner->number, net, pads.pad(owner->owner, owner->number)});
            }
            ++net;
        }
    }
    for (view_data *sheet : sheets) {
        for (myComponent *component : qAsConst(sheet->components)) {
            if (component->ungatedpins.isEmpty())
                continue;
            const QStringList parts = component->ungatedpins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            // A last pin number without its net name is left out.
            for (int i = 0; i + 1 < parts.size(); i += 2) {
                const QString &pin_text = parts.at(i);
                bool number = false;
                const qint32 pin = pin_text.toInt(&number);
                object_data *pad = number && QString::number(pin) == pin_text ? pads.pad(component, pin) : nullptr;
                entries.append({parts.at(i + 1), component, number ? pin : 0, net, pad});
                ++net;
            }
        }
    }
    merge_netlist_names(entries);
    return entries;
}

void build_netlist()
{
    netlist_entries = build_netlist(sheet_records(), board_record());
}

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("documents_report", source);
}

using pin_id = QPair<const myComponent *, qint32>;

}  // namespace

QString not_connected_report(const view_data *sheet, const QVector<netlist_entry> &entries)
{
    // For each (component, pin): the net of its last entry. For each net:
    // the entries with a component; for each (component, pin, net): how
    // many of those are this pin itself.
    QHash<pin_id, qint32> pin_net;
    QHash<qint32, int> component_entries;
    QHash<QPair<pin_id, qint32>, int> own_entries;
    for (const netlist_entry &e : entries) {
        if (!e.component)
            continue;
        const pin_id pin(e.component, e.pin);
        pin_net.insert(pin, e.net);
        ++component_entries[e.net];
        ++own_entries[qMakePair(pin, e.net)];
    }
    QStringList lines;
    for (const myComponent *s : sheet->components) {
        // The pins this part draws and its ungated pins; the pins of the
        // other parts of a multi-part symbol are reported by those parts.
        QVector<qint32> numbers;
        for (const object_data *object : s->objects) {
            if (object->kind == kind_pin && object->number >= 0)
                numbers.append(object->number);
        }
        const QStringList parts = s->ungatedpins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int i = 0; i < parts.size(); i += 2) {
            bool number = false;
            const qint32 n = parts.at(i).toInt(&number);
            if (number && n >= 0)
                numbers.append(n);
        }
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        QString pins;
        for (const qint32 i : qAsConst(numbers)) {
            const pin_id pin(s, i);
            const auto found = pin_net.constFind(pin);
            if (found != pin_net.cend()) {
                const qint32 net = found.value();
                const int others = component_entries.value(net) - own_entries.value(qMakePair(pin, net));
                if (others > 0)
                    continue;
            }
            if (!pins.isEmpty())
                pins += QLatin1Char(',');
            pins += QString::number(i);
        }
        if (!pins.isEmpty())
            lines.append(s->ident + QStringLiteral(" (") + pins + QStringLiteral(")\n"));
    }
    if (lines.isEmpty())
        return text("All pins connected.");
    lines.sort(Qt::CaseSensitive);
    return text("Not connected pins:") + QLatin1Char('\n') + lines.join(QString());
}
