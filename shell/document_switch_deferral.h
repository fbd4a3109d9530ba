#pragma once
// Holds back the switch to each document that a read adds, for the length
// of the read. Every switch rebuilds the menu bar, the toolbars, the status
// bar and the tab marks, and a tab added to a visible tab bar lays out all
// tabs again, so a project of many documents took time growing with the
// square of their number. While a deferral exists the tabs are added to the
// hidden tab widget without a switch (the new document still becomes the
// current one for the reader), and a switch asked for is only noted; the
// last deferral to end shows the tab widget and runs the switch last asked
// for, once, leaving the window as the switches one by one left it. A
// drawing added meanwhile gets its first view when its tab is first shown
// (plan_first_view), as it would have got it on that size.

class win_main;

class document_switch_deferral {
public:
    explicit document_switch_deferral(win_main *window);
    ~document_switch_deferral();
    document_switch_deferral(const document_switch_deferral &) = delete;
    document_switch_deferral &operator=(const document_switch_deferral &) = delete;

private:
    win_main *window;
};
