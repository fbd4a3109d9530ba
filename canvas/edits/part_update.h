#pragma once
// The parts of one multi-part component share their data: after a change of
// one part it is copied to every other component of the sheets with the
// same idstamp.

class myComponent;

// Copies the component's counterpart, alias, ident, value, pin number and
// name visibility, ungated pins, devices and footprint link to its sibling
// parts on every sheet and refreshes their geometry, each with its own
// sheet current. A component without an idstamp (0) has no siblings.
void part_update_all(myComponent *component);
