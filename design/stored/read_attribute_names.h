#pragma once
// The names of the attributes the readers of stored files ask for, element
// by element: the roots (the project's settings on a project's), the
// documents, the components, the nodes and each kind of object, from the
// same tables the readers go through. The value of any other attribute is
// never used, and the line feeding does not hand it to the parser
// (xml_feed_filter); nor does it hand the whole of a value longer than its
// attribute can hold, which the reader refuses.

// An element that no reader takes attributes of (it is refused, or its
// name is not ended yet).
constexpr int read_element_none = -1;
// A value with no bound of its own but the stored text's.
constexpr int read_value_unbounded = -1;

// The element whose name is given by size bytes at name, for
// attribute_read; read_element_none for a name no reader takes.
int read_element_of(const char *name, int size);

// Whether the reader of the element asks for the attribute whose name is
// given by size bytes at name; if so, bound is the most characters (UTF-16
// code units, as the reader counts them) of its value that the reader needs:
// it refuses a longer value (a sheet's pen word aside, which reads the same
// cut there), or read_value_unbounded:
// - a text: its length bound (an Info document's HTML has its own);
// - a number, a point, a node, a layer, a flag, a position, a shape, a
//   document's type, a pen width or a project's setting:
//   stored_text_length_max, far beyond any such value written (the reader
//   refuses a number, a point or a setting written longer);
// - a point list, a component's plain texts (devices, ungated pins, the
//   footprint link) and a plane's mark of a fill without copper:
//   unbounded.
// The roots' version is read by no reader: it is passed over.
bool attribute_read(int element, const char *name, int size, int &bound);
