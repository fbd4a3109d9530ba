#pragma once

#include "design/stored/element_attributes.h"

// The value of an attribute of an element being read, empty when it is
// missing: what every reader of stored elements asks of its attributes.
inline QString attr(const element_attributes &attributes, const char *name)
{
    return attributes.value(name);
}
