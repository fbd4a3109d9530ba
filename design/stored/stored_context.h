#pragma once
// The document an element of a stored file is read from or written to, as
// far as it decides which attributes the element holds.

struct stored_context {
    bool schematic = false;
    // A project file's element (not a part file's, nor a part read into the
    // library preview).
    bool project = false;
    // A board saved filled: its planes hold their hatch. The reader takes a
    // hatch wherever one stands; one that holds copper or is marked filled
    // tells that the board was filled.
    bool filled = true;
};
