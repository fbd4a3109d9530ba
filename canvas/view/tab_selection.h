#pragma once
// The window's Tab key on a drawing: selects the next item that can be seen
// in the view after the one selected last, components before free objects,
// wrapping to the first visible item; with nothing selected, the first.

class myGraphicsView;

void select_next_visible_item(myGraphicsView *view);
