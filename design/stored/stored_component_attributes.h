#pragma once
// The attributes of a symbol or footprint element as the stored files hold
// them, in the order the writer puts them: the name, the form of the value,
// where it stands and the field of the component it keeps. The reader and
// the writer both go through this list, so that an attribute read is an
// attribute written.

#include <QString>
#include <QtGlobal>

#include "design/stored/stored_context.h"

class myComponent;

enum class component_format : quint8 {
    integer,     // number
    part_count,  // number, within the parts a symbol may have
    part,        // number, one of the symbol's parts
    text,        // a stored text no longer than limit: text
    plain,       // a text as it stands: text
    yes_no,      // "Y" or "N": flag
    point,       // anchorpoint
};

// Where an attribute stands: in every component element, or only in a
// sheet's, a project sheet's, one linked to a footprint (a board's or a
// project sheet's), a symbol file's, or a project's.
enum class component_when : quint8 { always, on_schematic, project_schematic, linked, symbol_file, in_project };

struct stored_component_attribute {
    const char *name;
    component_format format;
    component_when when;
    int limit;
    qint32 myComponent::*number;
    QString myComponent::*text;
    quint8 myComponent::*flag;

    bool stands_in(const stored_context &context) const
    {
        switch (when) {
        case component_when::always:
            return true;
        case component_when::on_schematic:
            return context.schematic;
        case component_when::project_schematic:
            return context.schematic && context.project;
        case component_when::linked:
            return !context.schematic || context.project;
        case component_when::symbol_file:
            return context.schematic && !context.project;
        case component_when::in_project:
            return context.project;
        }
        return false;
    }
    // Copies the field the attribute keeps.
    void copy(const myComponent &from, myComponent &to) const;
};

struct stored_component_attributes {
    const stored_component_attribute *begin;
    const stored_component_attribute *end;
};
const stored_component_attributes &stored_component_list();
