#pragma once
// Deep copies of records for the clipboard and the paste buffer. A copy
// that no document has taken yet belongs to the pool of copies: committing
// it hands it to the document (its undo command owns it from then on), and
// a copy that neither the clipboard nor the paste buffer names any more is
// freed. A component owns the objects in its list.

struct node_data;
struct object_data;
class myComponent;

// A copy of the object owned by the component (none: a free object, which
// joins the pool). Its nodes are the copy links of the source's nodes,
// which the copy is entered in (wire) or owns (pin, pad, via, port, power).
// Selection, nets, groups, the hatch, moving and highlight are not copied.
object_data *clone_object(const object_data *source, myComponent *owner);
// A copy of the component with copies of its objects, in the pool.
myComponent *clone_component(const myComponent *source);
// A node in the pool.
node_data *new_pooled_node();

// The record leaves the pool: a document takes it.
void hand_over(node_data *node);
void hand_over(object_data *object);
void hand_over(myComponent *component);
bool is_pooled(const myComponent *component);

// Frees every pooled record that neither the clipboard nor the paste
// buffer lists.
void release_unnamed_copies();
// Frees every pooled record and empties the clipboard and the paste buffer
// (the end of a test, or of the program).
void release_all_copies();
