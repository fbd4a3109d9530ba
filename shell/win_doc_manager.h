#pragma once
// "Documents Manager": the open project's documents in tab order, where
// the user adds one (through the Add dialog), removes one (never the last),
// gives one a new name and moves one up or down. Every change is made at
// once on the main window's tabs and counts as a change of the project
// outside undo; the marks of modified documents stay with them.

#include <QDialog>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;

class win_doc_manager : public QDialog {
    Q_OBJECT

public:
    win_doc_manager(QWidget *parent, Qt::WindowFlags flags);

    QListWidget *document_list;
    QPushButton *add_button;
    QPushButton *remove_button;
    QPushButton *rename_button;
    QPushButton *up_button;
    QPushButton *down_button;
    QAction *add_action;
    QAction *remove_action;
    QAction *rename_action;
    QAction *up_action;
    QAction *down_action;
    QMenu *context_menu;

    // One row per tab, the current tab's row current.
    void fill_list();

public slots:
    void add();
    void remove_doc();
    void rename_doc();
    void up_doc();
    void down_doc();
    void changed_row(int row);
    void popup_menu(const QPoint &pos);

private:
    // Up and down (buttons, or the menu's actions) as the current row allows.
    void enable_moves(QPushButton *up, QPushButton *down);
};
