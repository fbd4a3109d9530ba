#pragma once
// The glyph editor: a modal window with its own menu bar in which one glyph
// of the stroke font (one ".chr" file of vector_font_dir, named by its code
// point in hexadecimal) is drawn and erased on a char_editor canvas, given
// its width, shown over another glyph in grey and saved. Every save also
// replaces the glyph in vector_font, so text drawn afterwards uses it.
//
// The glyph is modified while its strokes and dots can be undone or its
// width differs from the saved one; New, Open, the close button and Exit
// ask before such a glyph is dropped, and a "Yes" that did not save keeps
// it.

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QRadioButton;
class char_editor;

class win_char_editor : public QDialog {
    Q_OBJECT

public:
    win_char_editor(QWidget *parent, Qt::WindowFlags flags);

    char_editor *canvas = nullptr;
    QLabel *mode_picture = nullptr;
    QRadioButton *draw_button = nullptr;
    QRadioButton *erase_button = nullptr;
    QLabel *width_label = nullptr;
    QComboBox *width_box = nullptr;
    QCheckBox *background_check = nullptr;
    QComboBox *background_box = nullptr;
    QMenuBar *menu_bar = nullptr;
    QMenu *file_menu = nullptr;
    QMenu *edit_menu = nullptr;
    QAction *act_new = nullptr;
    QAction *act_open = nullptr;
    QAction *act_save = nullptr;
    QAction *act_save_as = nullptr;
    QAction *act_exit = nullptr;
    QAction *act_undo = nullptr;
    QAction *act_redo = nullptr;
    bool is_new = true;
    QAction *act_escape = nullptr;
    QString path;

    // True to go on (saved, or not to be saved), false to stop.
    bool maybe_save();
    // Writes the glyph to path; true when it was written.
    bool save_to(const QString &path);
    void fill_background_list();

signals:
    // A glyph was saved and stored in vector_font under this code point.
    void glyph_saved(qint32 code);

public slots:
    void set_tool_erase(bool checked);
    void set_tool_draw(bool checked);
    void file_new();
    void file_open();
    void file_save();
    void file_save_as();
    void edit_undo();
    void edit_redo();
    void menu_file_open();
    void edit_can_undo_changed(bool can_undo);
    void edit_can_redo_changed(bool can_redo);
    void background_on_off(int state);
    void background_changed(int index);
    void actions_escape();
    void char_width_changed(int index);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMenuBar *create_menus();
    QWidget *create_groups();
    void set_tool(char tool, const char *picture);
    // Title, modified mark and Save from the path, the undo stack and the
    // width.
    void update_state();
    void show_width(int width);
    // The width of the glyph as last read or saved.
    int saved_width = 11;
    // The answer of the last save through the save question.
    bool last_save_done = false;
};
