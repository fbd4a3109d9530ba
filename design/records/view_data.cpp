/*
 * Holds the current view and scene and manages the lifetime of what they contain. A view owns its
 * components, nodes and title texts, and a scene owns the objects it keeps in layer order; each
 * withdraws from the current pointers when destroyed. Selection, hover and drawing pointers and
 * the global ratsnest refer to view data without owning it, so clear_components resets them before
 * deleting what they name. Nodes found free are retired, not deleted, and live until the view
 * goes.
 */
#include "design/records/view_data.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/ratsnest_line.h"

static view_data *the_current_view_data = nullptr;
static scene_data *the_current_scene_data = nullptr;
// Other code reads the current pointers through these references to const pointers: it can follow
// them but not reassign them, which is left to set_current_data and the destructors.
view_data *const &current_view_data = the_current_view_data;
scene_data *const &current_scene_data = the_current_scene_data;

// The previous view and scene are not deleted here, just no longer current.
void set_current_data(view_data *view, scene_data *scene)
{
    the_current_view_data = view;
    the_current_scene_data = scene;
}

static object_data *new_title_text(const QString &text)
{
    auto *t = new object_data(kind_text);
    t->layer = layer_frame;
    t->layerto = layer_frame;
    t->textheight = 10;
    t->textposition = pos_right;
    t->text = text;
    return t;
}

view_data::view_data(quint8 is_schematic_, const QString &name_) : name(name_), is_schematic(is_schematic_)
{
    active_layer = is_schematic ? layer_normal : layer_copper_top;
    // Outside a project the view carries a component of its own, filled with placeholder texts.
    if (file_type != file_project) {
        own_component = new myComponent;
        own_component->alias = QStringLiteral("U");
        own_component->ident = QStringLiteral("U***");
        own_component->value = QStringLiteral("Value");
    }
    if (is_schematic) {
        // The texts are translated once, at construction, so a later language change does not
        // reach them.
        auto tr = [](const char *s) { return QCoreApplication::translate("myGraphicsView", s); };
        title_organization = new_title_text(tr("Organization"));
        title_title = new_title_text(tr("Title"));
        title_doc_num = new_title_text(tr("Doc. Num."));
        title_rev = new_title_text(tr("Rev."));
        title_date = new_title_text(QString());
        title_page = new_title_text(QString());
    }
    probe_wire = new object_data(kind_wire);
}

view_data::~view_data()
{
    clear_components();
    // These nodes left the nodes list when they were retired, so clear_components has not deleted
    // them.
    qDeleteAll(retired_nodes);
    delete own_component;
    delete probe_wire;
    delete title_organization;
    delete title_title;
    delete title_doc_num;
    delete title_rev;
    delete title_date;
    delete title_page;
    // Only a view that is still current resets the pointer; one replaced earlier must not wipe out
    // its successor.
    if (the_current_view_data == this)
        the_current_view_data = nullptr;
}

void view_data::clear_components()
{
    selected_objects.clear();
    selected_components.clear();
    selection_nodes.clear();
    clear_hover();
    route_segment = nullptr;
    drawing_polyline = nullptr;
    drawing_polygon = nullptr;
    drawing_shape = nullptr;
    qDeleteAll(components);
    components.clear();
    // The ratsnest names pad nodes of the board; no line may outlive them.
    if (!ratsnest_lines.isEmpty()) {
        // This has to run while nodes is still filled. One line touching this view drops the whole
        // list, and the break is then needed because the list being walked has just been emptied.
        const QSet<node_data *> gone(nodes.cbegin(), nodes.cend());
        for (const ratsnest_line &line : qAsConst(ratsnest_lines)) {
            if (gone.contains(line.a) || gone.contains(line.b)) {
                ratsnest_lines.clear();
                break;
            }
        }
    }
    qDeleteAll(nodes);
    nodes.clear();
}

void view_data::remove_orphan_nodes()
{
    // Most saves find none: the list is then left as it is.
    const auto free_count = std::count_if(nodes.cbegin(), nodes.cend(), node_is_free);
    if (free_count == 0)
        return;
    QList<node_data *> kept;
    kept.reserve(nodes.size() - int(free_count));
    // The orphans in the order first met, each once; the set answers
    // whether one was met before, as the lists may be long. Its room is made
    // once, and each node looked up once.
    QList<node_data *> orphans;
    orphans.reserve(int(free_count));
    QSet<node_data *> orphan_set;
    orphan_set.reserve(int(free_count));
    for (node_data *node : qAsConst(nodes)) {
        if (node_is_free(node)) {
            // The set's size grows only when the node is new, which tells a repeat from a first
            // meeting without a separate contains lookup.
            const int before = orphan_set.size();
            orphan_set.insert(node);
            if (orphan_set.size() != before)
                orphans.append(node);
        } else {
            kept.append(node);
        }
    }
    nodes = kept;
    // The selection keeps its other nodes in their order, in one pass.
    if (!selection_nodes.isEmpty()) {
        QList<node_data *> selected;
        selected.reserve(selection_nodes.size());
        for (node_data *node : qAsConst(selection_nodes))
            if (!orphan_set.contains(node))
                selected.append(node);
        if (selected.size() != selection_nodes.size())
            selection_nodes = selected;
    }
    // A retired node must not remain the hovered one, though its memory is still valid.
    if (orphan_set.contains(hover_node))
        hover_node = nullptr;
    retired_nodes.reserve(retired_nodes.size() + orphans.size());
    // Moved here instead of deleted, so pointers still held elsewhere stay valid until the view's
    // destructor runs.
    for (node_data *node : qAsConst(orphans))
        retired_nodes.insert(node);
}

myComponent *view_data::find_component_by_ident(const QString &ident) const
{
    // The first match in list order wins if idents repeat, and the comparison is case-sensitive.
    for (myComponent *c : components) {
        if (c->ident == ident)
            return c;
    }
    return nullptr;
}

qint32 view_data::default_pen_width() const
{
    // Schematic and board views have separate sets of widths; a layer not named in the switch
    // takes the normal width in a schematic and the help width on a board.
    if (is_schematic) {
        switch (active_layer) {
        case layer_frame:
            return sch_pen_width_frame;
        case layer_wire:
            return sch_pen_width_wire;
        default:
            return sch_pen_width_normal;
        }
    }
    switch (active_layer) {
    case layer_board:
        return pcb_pen_width_board;
    case layer_paste_top:
    case layer_paste_bottom:
        return pcb_pen_width_paste;
    case layer_silk_top:
    case layer_silk_bottom:
        return pcb_pen_width_silk;
    case layer_mask_top:
    case layer_mask_bottom:
        return pcb_pen_width_mask;
    case layer_copper_top:
    case layer_copper_bottom:
        return pcb_pen_width_copper;
    default:
        return pcb_pen_width_help;
    }
}

void view_data::clear_hover()
{
    hover_wire = nullptr;
    hover_node = nullptr;
    hover_ident = nullptr;
    hover_value = nullptr;
    hover_pad = nullptr;
    hover_shape = nullptr;
}

scene_data::~scene_data()
{
    clear_objects();
    if (the_current_scene_data == this)
        the_current_scene_data = nullptr;
}

void scene_data::clear_objects()
{
    // The objects are deleted, not just unlisted. A pin made by pin_from_part_pin is also named in
    // its component's objects, so that list must not be followed afterwards.
    qDeleteAll(object_list);
    object_list.clear();
}

void scene_data::insert_object(object_data *object)
{
    // The list is in descending layer order, so the objects of the same or
    // a higher layer are its front part: found by halving.
    const int layer = object->layer;
    // The search relies on the list being sorted already. With layers 7, 5, 5, 1 a new 5 goes in
    // at index 3, behind its equals, so objects of one layer keep their insertion order. Changing
    // the layer of a listed object would break the order this needs.
    const auto after = std::partition_point(object_list.begin(), object_list.end(),
                                            [layer](const object_data *o) { return o->layer >= layer; });
    object_list.insert(after, object);
}

void clear_highlight()
{
    // Stored only where set, so that clearing a board with nothing marked
    // leaves its objects' memory clean.
    if (const scene_data *scene = current_scene_data) {
        // Reading the list through a const scene keeps the loop from detaching a shared Qt
        // container, while the objects it points to can still be changed.
        for (object_data *object : scene->object_list) {
            if (object->highlight)
                object->highlight = 0;
        }
    }
    if (const view_data *view = current_view_data) {
        for (node_data *node : view->nodes) {
            if (node->highlight)
                node->highlight = 0;
        }
    }
}
