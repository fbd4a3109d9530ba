#pragma once
// The program's one main window: every command as an action, the menus,
// toolbars and status bar, the project's document tabs, and the switching
// between file types and documents.
//
// Its code is one file per menu, slot prefix = file:
//   file_                      win_main_file.cpp (helpers in
//                              win_main_file_support.cpp)
//   edit_                      win_main_edit.cpp
//   editor_                    win_main_editor.cpp
//   project_                   win_main_project.cpp
//   documents_                 win_main_documents.cpp
//   actions_                   win_main_actions.cpp
//   output_                    win_main_output.cpp
//   tools_                     win_main_tools.cpp
//   help_                      win_main_help.cpp
//   connection_, edit_node_,
//   edit_component_ (pop-ups)  win_main_popups.cpp
//   mainwindow_ (keys)         win_main_keys.cpp
//   sb_ (status bar)           win_main_status_bar.cpp
//   menu_ (menu openers)       win_main_menus.cpp
// A command not built yet has its empty slot in its menu's file. The rest:
// win_main.cpp (construction, teardown, close), win_main_create_actions.cpp
// (the actions), win_main_menus.cpp (menus and toolbars),
// win_main_switch.cpp (file types and documents, change_document),
// win_main_document_list.cpp (creating and removing documents),
// win_main_marks.cpp (undo state and modified marks, with
// edit_can_undo_changed and edit_can_redo_changed, which follow the undo
// stacks), win_main_enabling.cpp (change_selection) and
// win_main_settings.cpp.

#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QStringList>

#include "shell/held_view_events.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QProcess;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QUndoStack;
struct object_data;
class myComponent;
class myGraphicsView;
class QTextEdit;

class win_main : public QMainWindow {
    Q_OBJECT

public:
    explicit win_main(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~win_main() override;

    QTabWidget *tab_widget = nullptr;

    QMenu *selection_popup_menu = nullptr;
    QMenu *board_selection_popup_menu = nullptr;
    QMenu *connection_popup_menu = nullptr;
    QMenu *via_connection_popup_menu = nullptr;
    QMenu *edit_node_popup_menu = nullptr;
    QMenu *edit_component_popup_menu = nullptr;
    QMenu *transform_menu = nullptr;
    QMenu *node_layer_menu = nullptr;
    QMenu *drag_mode_menu = nullptr;
    QMenu *file_menu = nullptr;
    QMenu *edit_menu = nullptr;
    QMenu *text_edit_menu = nullptr;
    QMenu *project_menu = nullptr;
    QMenu *part_menu = nullptr;
    QMenu *document_menu = nullptr;
    QMenu *output_menu = nullptr;
    QMenu *tools_menu = nullptr;
    QMenu *help_menu = nullptr;

    QAction *act_file_new_prj_toolbar = nullptr;
    QAction *act_file_new_prj = nullptr;
    QAction *act_file_new_ssf = nullptr;
    QAction *act_file_new_pff = nullptr;
    QAction *act_file_open_prj_toolbar = nullptr;
    QAction *act_file_open_prj = nullptr;
    QAction *act_file_open_ssf = nullptr;
    QAction *act_file_open_pff = nullptr;
    QAction *act_file_open_examples = nullptr;
    QAction *act_file_close = nullptr;
    QAction *act_file_save = nullptr;
    QAction *act_file_save_as = nullptr;
    QAction *act_file_print = nullptr;
    QAction *act_file_print_to_pdf = nullptr;
    QAction *act_exit = nullptr;
    QAction *act_file_recent_1 = nullptr;
    QAction *act_file_recent_2 = nullptr;
    QAction *act_file_recent_3 = nullptr;
    QAction *act_file_recent_4 = nullptr;
    QAction *act_edit_undo = nullptr;
    QAction *act_edit_redo = nullptr;
    QAction *act_edit_undo_redo_history = nullptr;
    QAction *act_edit_cut = nullptr;
    QAction *act_edit_copy = nullptr;
    QAction *act_edit_paste = nullptr;
    QAction *act_edit_select_t = nullptr;
    QAction *act_edit_select_c = nullptr;
    QAction *act_edit_select_n = nullptr;
    QAction *act_edit_select_all = nullptr;
    QAction *act_edit_properties = nullptr;
    QAction *act_edit_delete = nullptr;
    QAction *act_edit_duplicate = nullptr;
    QAction *act_edit_position = nullptr;
    QAction *act_edit_find = nullptr;
    QAction *act_edit_change_side = nullptr;
    QAction *act_edit_ground_planes_sketch_mode_on = nullptr;
    QAction *act_editor_find = nullptr;
    QAction *act_editor_style = nullptr;
    QAction *act_project_documents_manager = nullptr;
    QAction *act_documents_layers = nullptr;
    QAction *act_documents_artistic_grid = nullptr;
    QAction *act_documents_grid = nullptr;
    QAction *act_documents_style = nullptr;
    QAction *act_documents_colours = nullptr;
    QAction *act_documents_workspace = nullptr;
    QAction *act_documents_page = nullptr;
    QAction *act_documents_realtime_drc = nullptr;
    QAction *act_documents_insulation_check = nullptr;
    QAction *act_documents_clean_up = nullptr;
    QAction *act_documents_update_netlist = nullptr;
    QAction *act_documents_component_properties = nullptr;
    QAction *act_documents_report = nullptr;
    QAction *act_actions_mode_drag = nullptr;
    QAction *act_actions_mode_move = nullptr;
    QAction *act_actions_edit_node_all_layers = nullptr;
    QAction *act_actions_edit_node_active_layer = nullptr;
    QAction *act_actions_escape = nullptr;
    QAction *act_actions_polyline = nullptr;
    QAction *act_actions_ground_plane = nullptr;
    QAction *act_actions_polygon = nullptr;
    QAction *act_actions_circle = nullptr;
    QAction *act_actions_hand = nullptr;
    QAction *act_actions_select = nullptr;
    QAction *act_actions_edit_node = nullptr;
    QAction *act_actions_add = nullptr;
    QAction *act_actions_connection = nullptr;
    QAction *act_actions_rectangle = nullptr;
    QAction *act_actions_text = nullptr;
    QAction *act_actions_pin = nullptr;
    QAction *act_actions_padvia = nullptr;
    QAction *act_actions_port = nullptr;
    QAction *act_actions_set_origin = nullptr;
    QAction *act_actions_ruler = nullptr;
    QAction *act_actions_add_power = nullptr;
    QAction *act_actions_edit_component = nullptr;
    QAction *act_actions_zoom = nullptr;
    QAction *act_actions_zoom_to_all = nullptr;
    QAction *act_actions_wire_width = nullptr;
    QAction *act_actions_rotate_r = nullptr;
    QAction *act_actions_rotate_l = nullptr;
    QAction *act_actions_mirror_h = nullptr;
    QAction *act_actions_mirror_v = nullptr;
    QAction *act_output_bom = nullptr;
    QAction *act_output_gerber = nullptr;
    QAction *act_output_drill = nullptr;
    QAction *act_output_board_and_drills = nullptr;
    QAction *act_tools_options = nullptr;
    QAction *act_tools_library_info = nullptr;
    QAction *act_tools_general_default_settings = nullptr;
    QAction *act_tools_xml_editor = nullptr;
    QAction *act_tools_char_editor = nullptr;
    QAction *act_tools_length_unit_converter = nullptr;
    QAction *act_help_user_manual = nullptr;
    QAction *act_help_web = nullptr;
    QAction *act_help_email = nullptr;
    QAction *act_help_about = nullptr;
    QAction *act_connection_finish_here = nullptr;
    QAction *act_connection_finish_on_via = nullptr;
    QAction *act_connection_exit = nullptr;
    QAction *act_edit_node_delete = nullptr;
    QAction *act_edit_node_insert = nullptr;
    QAction *act_edit_component_rotate_r = nullptr;
    QAction *act_edit_component_rotate_l = nullptr;
    QAction *act_edit_component_pad = nullptr;
    QAction *act_mainwindow_select_tab = nullptr;
    QAction *act_mainwindow_select_spacebar = nullptr;
    QAction *act_mainwindow_panUp = nullptr;
    QAction *act_mainwindow_panDown = nullptr;
    QAction *act_mainwindow_panLeft = nullptr;
    QAction *act_mainwindow_panRight = nullptr;
    QAction *act_mainwindow_zoom_in = nullptr;
    QAction *act_mainwindow_zoom_out = nullptr;
    QAction *recent_files_separator = nullptr;

    QToolBar *standard_toolbar = nullptr;
    QToolBar *drawing_toolbar = nullptr;
    QToolBar *zoom_toolbar = nullptr;
    QStatusBar *status_bar = nullptr;
    QComboBox *layer_box = nullptr;
    QToolButton *grid_button = nullptr;
    QToolButton *style_button = nullptr;
    QLabel *x_label = nullptr;
    QLabel *y_label = nullptr;
    QLabel *dx_label = nullptr;
    QLabel *dy_label = nullptr;
    QComboBox *unit_box = nullptr;

    bool project_menu_dirty = false;
    // A file is being read: its documents are not marked until it is read
    // and titled (the title of no file has no place for the mark).
    bool reading_file = false;
    QProcess *manual_process = nullptr;
    QStringList available_part_idents;
    QList<int> available_part_idstamps;
    QList<int> available_part_numbers;

    // The tool action of a tool code (none for 13, the paste buffer).
    QAction *tool_action_of(quint8 tool_code) const;

    // File type and document switching.
    void change_file_type(char new_file_type);
    // Kind of the document shown now: 0 sheet, 1 board, 2 Info.
    int current_document_kind() const;
    QString default_document_name(int kind) const;
    // False, after a warning, when another document of the project has the
    // name; the document at excluded_index (-1 for none) is not counted.
    bool document_name_is_free(const QString &name, int excluded_index);

    // The documents of the open file (the free functions of
    // shell/documents.h call these).
    void create_document(int kind, const QString &name);
    void close_documents();
    void delete_document(int index);
    // While a document_switch_deferral exists: their number, and the
    // document a switch was last asked for (-1 for none).
    int switch_deferrals = 0;
    int deferred_document = -1;
    // The posted events of the drawings added meanwhile, posted again as
    // the deferral ends (held_view_events).
    held_view_events held_events;
    // A drawing added meanwhile gets its first view (and, read whole, the
    // fit of all of it) when it is first shown (plan_first_view): given
    // now, on the size a tab has before it is shown, every change of its
    // scroll bars' ranges would make Qt lay them out again later, each
    // layout walking every page added after it.
    // The switch held back by the deferrals, run once; nothing when none
    // was asked for or the documents have gone.
    void run_deferred_switch();
    void run_switches(int doc);

    // Recomputes every tab's "*" and the window-modified flag from the
    // documents' undo histories and their changes made outside undo.
    void update_modified_marks();
    // The same for the one document whose saved state may have changed
    // (its tab found and its "*" set), the others' marks left as they
    // are: a change of one document costs the same for any number of
    // them. During a tab switch the marks wait for the switch's end, so
    // that a note put into its editor as it shows, marked changed and then
    // unchanged, leaves its tab as it is.
    void update_modified_mark(QWidget *document);
    // The document (a view or an Info editor) changed outside its undo
    // history; none stands for the file as a whole.
    void mark_changed_outside_undo(QWidget *document);
    // Forgets every change, as after a save: histories clean, no flag.
    void mark_all_saved();
    // Whether a document has changes since it was last saved.
    bool document_is_modified(QWidget *document) const;
    // The documents whose tabs carry a "*" (the window's flag follows).
    QSet<const QWidget *> marked_documents;
    // The documents whose marks wait for the end of a tab switch.
    QSet<QWidget *> marks_waiting;
    void switch_ended();

    // The save question; true means go on.
    bool maybe_save();
    void update_recent_file_actions();

    // The open file: closes everything and reads the file; true when it
    // was read (a failure has been reported and leaves nothing open).
    bool open_file(const QString &path);
    // Writes the open file to the path; true when written (a failure has
    // been reported and changes nothing).
    bool save_to_file(const QString &path);
    // Save without a question, to current_file_path; true when written.
    bool save_current_file();
    // The path first, then the stored recent files that still exist.
    void update_recent_files(const QString &path);
    // In every graphic document, the nodes without owner and wires.
    void remove_orphan_nodes_all();
    // Symbol and footprint files: asks before a file whose drawing lies
    // away from the anchor point (0, 0) is saved; true means go on.
    bool check_anchor_point();
    // The number of items under the last click (the canvas's hit list).
    int hit_list_count() const;

protected:
    void closeEvent(QCloseEvent *event) override;

public slots:
    void change_document(int doc);
    void TE_popup_menu(const QPoint &pos);
    void file_new_prj();
    void file_new_ssf();
    void file_new_pff();
    void file_open_prj();
    void file_open_ssf();
    void file_open_pff();
    void file_open_examples();
    void file_close();
    void file_save();
    void file_save_as();
    void file_print();
    void file_print_to_pdf();
    void file_recent_1();
    void file_recent_2();
    void file_recent_3();
    void file_recent_4();
    void edit_undo();
    void edit_redo();
    void edit_undo_redo_history();
    void edit_cut();
    void edit_copy();
    void edit_paste();
    void edit_select_t();
    void edit_select_c();
    void edit_select_n();
    void edit_select_all();
    void edit_properties();
    void edit_delete();
    void edit_duplicate();
    void edit_position();
    void edit_find();
    void edit_change_side();
    void edit_ground_planes_sketch_mode_on();
    void editor_find();
    void editor_style();
    void project_documents_manager();
    void documents_layers();
    void documents_artistic_grid();
    void documents_grid();
    void documents_style();
    void documents_colours();
    void documents_workspace();
    void documents_page();
    void documents_realtime_drc();
    void documents_insulation_check();
    void documents_clean_up();
    void documents_update_netlist();
    void documents_component_properties();
    void documents_report();
    void actions_mode_drag();
    void actions_mode_move();
    void actions_edit_node_all_layers();
    void actions_edit_node_active_layer();
    void actions_escape();
    void actions_polyline();
    void actions_ground_plane();
    void actions_polygon();
    void actions_circle();
    void actions_hand();
    void actions_select();
    void actions_edit_node();
    void actions_add();
    // Refills the available_part_* lists with the unplaced parts of the
    // multi-part components on the sheets.
    void part_available();
    void actions_connection();
    void actions_rectangle();
    void actions_text();
    void actions_pin();
    void actions_padvia();
    void actions_port();
    void actions_set_origin();
    void actions_ruler();
    void actions_add_power();
    void actions_edit_component();
    void actions_zoom();
    void actions_zoom_to_all();
    void actions_wire_width();
    void actions_rotate_r();
    void actions_rotate_l();
    void actions_mirror_h();
    void actions_mirror_v();
    void output_bom();
    void output_gerber();
    void output_drill();
    void output_board_and_drills();
    void tools_options();
    void tools_library_info();
    void tools_general_default_settings();
    void tools_xml_editor();
    void tools_char_editor();
    void tools_length_unit_converter();
    void help_user_manual();
    void help_web();
    void help_email();
    void help_about();
    void connection_finish_here();
    void connection_finish_on_via();
    void connection_exit();
    void edit_node_delete();
    void edit_node_insert();
    void edit_component_rotate_r();
    void edit_component_rotate_l();
    void edit_component_pad();
    void mainwindow_select_tab();
    void mainwindow_select_spacebar();
    void mainwindow_panUp();
    void mainwindow_panDown();
    void mainwindow_panLeft();
    void mainwindow_panRight();
    void mainwindow_zoom_in();
    void mainwindow_zoom_out();

    void menu_file_open();
    void menu_project_open();
    void menu_project_esegui_voce();
    void menu_part_update();
    void menu_part_esegui_voce();
    void menu_document_open();
    void menu_edit_node_open();
    void menu_edit_component_open();
    void sb_refresh();
    void sb_style_tooltip();
    void sb_grid_tooltip();
    void update_tools_for_layer();
    void sb_layer_changed(int index);
    void sb_um_change(int indice);
    void edit_can_undo_changed(bool can_undo);
    void edit_can_redo_changed(bool can_redo);
    void sb_grid_pressed();
    void sb_style_pressed();
    void change_selection();

private:
    void create_actions();
    void create_menus();
    void create_toolbars();
    void create_status_bar();
    void read_window_geometry();
    void read_display_unit();
    void read_preferences();
    void write_window_geometry();
    // Names and flags of the layer and colour rows, factory settings applied.
    void init_tables();
    // The Node Edit button of the drawing toolbar.
    QToolButton *node_edit_button() const;
    QToolButton *select_button() const;
    void open_recent(int index);
    // grid_button, style_button, unit_box and zoom_box.
    QList<QWidget *> status_widgets_of_file() const;
    // No current view, scene or Info editor.
    void forget_current_documents();
    // Calls from the canvas up into this window.
    void install_canvas_hooks();
    // Connects a new view's undo stack to the undo state and the marks.
    void connect_undo_stack(myGraphicsView *view);
    // The graphic document shown now, none while an Info document is.
    myGraphicsView *shown_view() const;
    // The editor of the Info document shown now (made if it is not yet),
    // none while a drawing is.
    QTextEdit *shown_editor() const;
    // An empty selection is refused quietly; in a symbol or footprint file a
    // selection holding the part's ident or value with the message. True
    // when refused.
    bool clipboard_refused(const QString &message);
    // Cuts every connection of a document to this window and deletes it,
    // the scene of a graphic document before its view.
    void release_document(QWidget *document);
    // The same but for the widget itself, which stays (and stays listed).
    void release_document_parts(QWidget *document);
    void tear_down_documents();
    // Connects an Info document's editor, made when first needed, to the
    // undo state, the clipboard commands and the marks.
    void connect_info_editor(QTextEdit *editor);
    void show_graphic_document(int doc);
    void show_info_document(int doc);
    // What a switch to the document sets, its tab left as it is.
    void switch_to_document(int doc);
    // The path the open file is saved to, asked in the save dialog of its
    // type (a project's folder is remembered); empty when cancelled.
    QString ask_save_path(const QString &proposed_name);
    // "<name>[*] - Ardvin".
    void set_file_title();
    // The identity of a new file: the name, no path, Save disabled.
    void start_untitled_file(const QString &name);
    // Drag or move mode, all or active layer for node editing; refused
    // while the select tool's placement is pending.
    bool mode_change_refused() const;
    void set_drag_mode(bool drag);
    void set_node_edit_all_layers(bool all_layers);
    void set_tool(quint8 tool_code);

    QActionGroup *tools_group = nullptr;
    QActionGroup *drag_mode_group = nullptr;
    QActionGroup *node_layer_group = nullptr;
    QActionGroup *part_group = nullptr;
    // The file as a whole changed outside undo (settings, documents manager).
    bool file_changed_outside_undo = false;
};
