// The schematic netlist and the not-connected report. The wire flood keeps
// the depth-first order of a recursion (node1 before node2 of each wire) on
// an explicit stack, with a set for membership. The name merge walks, for
// each named entry, only the entries of its name or its net, and skips an
// entry whose name and net already coincide; the report looks pins and nets up in
// hashes and visits the pin numbers that exist, never a range of numbers.

#include "design/board/netlist.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <set>
#include <vector>

#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/text_pairs.h"
#include "design/records/view_data.h"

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
    // The sweep of the definition: for each named entry i in order, every
    // named entry k in order; k of i's name on another net brings its whole
    // net to i's, k on i's net under another name gives every entry of that
    // name i's name. Only the entries of i's name or i's net can act, so the
    // sweep walks those two sets in entry order (both only grow while it
    // runs), and a sweep is skipped when the two are one set already.
    // Names and nets are dense numbers here; the texts go back at the end.
    QVector<int> named;
    QVector<int> name_of(entries.size(), -1);
    QVector<int> net_of(entries.size(), -1);
    QHash<QString, int> name_numbers;
    QHash<qint32, int> net_numbers;
    QVector<qint32> net_values;
    for (int i = 0; i < entries.size(); ++i) {
        const netlist_entry &e = entries.at(i);
        auto net = net_numbers.find(e.net);
        if (net == net_numbers.end()) {
            net = net_numbers.insert(e.net, net_values.size());
            net_values.append(e.net);
        }
        net_of[i] = net.value();
        if (!e.name.isEmpty()) {
            named.append(i);
            auto name = name_numbers.find(e.name);
            if (name == name_numbers.end())
                name = name_numbers.insert(e.name, name_numbers.size());
            name_of[i] = name.value();
        }
    }
    if (named.isEmpty())
        return;
    QVector<QString> name_texts(name_numbers.size());
    for (auto it = name_numbers.cbegin(); it != name_numbers.cend(); ++it)
        name_texts[it.value()] = it.key();

    std::vector<std::vector<int>> net_members(size_t(net_values.size()));  // every entry
    std::vector<std::set<int>> net_named(size_t(net_values.size()));
    std::vector<std::set<int>> name_entries(size_t(name_texts.size()));
    QHash<quint64, int> pair_count;  // (name, net) -> named entries
    auto pair = [](int name, int net) { return quint64(quint32(name)) << 32 | quint32(net); };
    for (int i = 0; i < entries.size(); ++i)
        net_members[size_t(net_of.at(i))].push_back(i);
    for (const int i : qAsConst(named)) {
        net_named[size_t(net_of.at(i))].insert(i);
        name_entries[size_t(name_of.at(i))].insert(i);
        ++pair_count[pair(name_of.at(i), net_of.at(i))];
    }

    for (const int i : qAsConst(named)) {
        const int name_a = name_of.at(i);
        const int net_a = net_of.at(i);
        std::set<int> &of_name = name_entries[size_t(name_a)];
        std::set<int> &of_net = net_named[size_t(net_a)];
        const size_t both = size_t(pair_count.value(pair(name_a, net_a)));
        if (of_name.size() == both && of_net.size() == both)
            continue;
        int k = -1;
        for (;;) {
            const auto by_name = of_name.upper_bound(k);
            const auto by_net = of_net.upper_bound(k);
            if (by_name == of_name.end() && by_net == of_net.end())
                break;
            k = by_net == of_net.end() || (by_name != of_name.end() && *by_name < *by_net) ? *by_name : *by_net;
            const int name_b = name_of.at(k);
            const int net_b = net_of.at(k);
            if (net_b != net_a && name_b == name_a) {
                std::vector<int> moved;
                moved.swap(net_members[size_t(net_b)]);
                for (const int m : moved)
                    net_of[m] = net_a;
                std::vector<int> &into = net_members[size_t(net_a)];
                into.insert(into.end(), moved.begin(), moved.end());
                std::set<int> moved_named;
                moved_named.swap(net_named[size_t(net_b)]);
                for (const int m : moved_named) {
                    --pair_count[pair(name_of.at(m), net_b)];
                    ++pair_count[pair(name_of.at(m), net_a)];
                }
                of_net.insert(moved_named.begin(), moved_named.end());
            } else if (name_b != name_a && net_b == net_a) {
                std::set<int> renamed;
                renamed.swap(name_entries[size_t(name_b)]);
                for (const int m : renamed) {
                    name_of[m] = name_a;
                    --pair_count[pair(name_b, net_of.at(m))];
                    ++pair_count[pair(name_a, net_of.at(m))];
                }
                of_name.insert(renamed.begin(), renamed.end());
            }
        }
    }
    for (int i = 0; i < entries.size(); ++i) {
        netlist_entry &e = entries[i];
        e.net = net_values.at(net_of.at(i));
        if (name_of.at(i) >= 0 && e.name != name_texts.at(name_of.at(i)))
            e.name = name_texts.at(name_of.at(i));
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
            // The pairs as the component dialog lists them; a pin number
            // without its net name joins no net and is left out.
            const QList<QPair<QString, QString>> pairs = split_text_pairs(component->ungatedpins);
            for (const auto &pair : pairs) {
                if (pair.second.isEmpty())
                    continue;
                const QString &pin_text = pair.first;
                bool number = false;
                const qint32 pin = pin_text.toInt(&number);
                object_data *pad = number && QString::number(pin) == pin_text ? pads.pad(component, pin) : nullptr;
                entries.append({pair.second, component, number ? pin : 0, net, pad});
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
// One physical pin: the parts of a multi-part component share its idstamp,
// and each placed part adds its own entries for the ungated pins.
using physical_pin = QPair<qint32, qint32>;

}  // namespace

QString not_connected_report(const view_data *sheet, const QVector<netlist_entry> &entries)
{
    // For each (component, pin): the net of its last entry. For each net:
    // the entries with a component; for each (idstamp, pin, net): how many
    // of those are this same physical pin.
    QHash<pin_id, qint32> pin_net;
    QHash<qint32, int> component_entries;
    QHash<QPair<physical_pin, qint32>, int> own_entries;
    for (const netlist_entry &e : entries) {
        if (!e.component)
            continue;
        pin_net.insert(pin_id(e.component, e.pin), e.net);
        ++component_entries[e.net];
        ++own_entries[qMakePair(physical_pin(e.component->idstamp, e.pin), e.net)];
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
        const QList<QPair<QString, QString>> pairs = split_text_pairs(s->ungatedpins);
        for (const auto &pair : pairs) {
            bool number = false;
            const qint32 n = pair.first.toInt(&number);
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
                const int others =
                    component_entries.value(net) - own_entries.value(qMakePair(physical_pin(s->idstamp, i), net));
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
