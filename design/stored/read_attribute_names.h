#pragma once
// The names of the attributes some reader of stored files asks for, of any
// element: the objects', components', nodes', documents' and the roots'
// (the project's settings among them). The value of an attribute of any
// other name is never used, and the line feeding does not hand it to the
// parser (xml_feed_filter).

// Whether an attribute of the name given by size bytes at name is read.
bool attribute_name_read(const char *name, int size);
