#pragma once
// The XML editor: a modal window that shows a stored project, symbol or
// footprint file as its plain XML text, coloured by the Highlighter, and
// writes the edited text back into the same compressed container. It works
// on files only; the documents open in the main window are not touched.

#include <QDialog>
#include <QTextCharFormat>

#include "editors/xml_editor_bounds.h"

class Highlighter;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTextEdit;
class QTimer;

class win_xml_editor : public QDialog {
    Q_OBJECT

public:
    win_xml_editor(QWidget *parent, Qt::WindowFlags flags);
    ~win_xml_editor() override;

    // The bounds of the texts the editor shows (xml_editor_bounds).
    static constexpr int text_size_limit = xml_editor_bounds::text_size;
    static constexpr int line_size_limit = xml_editor_bounds::line_size;
    static constexpr int line_count_limit = xml_editor_bounds::line_count;
    // A text of more lines is shown with its first lines_at_first lines and
    // the rest added from the event loop, lines_a_piece at a time: the
    // most lines take the text edit about a second. Until the rest is in, the
    // text cannot be changed: whatever would change, search or save it (a
    // key, an input method, a drop, a context menu, the Edit menu, the find
    // window, Save) first adds all of the rest.
    static constexpr int lines_at_first = 20000;
    static constexpr int lines_a_piece = 5000;

    QTextEdit *edit = nullptr;
    Highlighter *highlighter = nullptr;
    QString path;
    // 1 project, 2 schematic symbol, 3 PCB footprint; 0 until a file is loaded.
    quint8 file_kind = 0;

    QMenuBar *menu_bar = nullptr;
    QMenu *file_menu = nullptr;
    QMenu *edit_menu = nullptr;
    QAction *act_open_prj = nullptr;
    QAction *act_open_ssf = nullptr;
    QAction *act_open_pff = nullptr;
    QAction *act_save = nullptr;
    QAction *act_save_as = nullptr;
    QAction *act_exit = nullptr;
    QAction *act_undo = nullptr;
    QAction *act_redo = nullptr;
    QAction *act_cut = nullptr;
    QAction *act_copy = nullptr;
    QAction *act_paste = nullptr;
    QAction *act_find = nullptr;
    QLabel *row_label = nullptr;
    QLabel *column_label = nullptr;

    // Asks whether the modified text is saved first. True: go on (saved, or
    // the user chose not to save); false: stop (cancelled, or the save failed).
    bool maybe_save();

    // Loads path as a file of kind; false, with its box shown and nothing
    // changed, when it is not a stored file, cannot be read or is too large
    // for the editor.
    bool open_path(const QString &file_path, quint8 kind);
    // Writes the text to file_path; false, nothing changed, when the user
    // declines to write a text the reader would refuse or the write fails.
    bool save_to(const QString &file_path);

    // False while lines of the opened text are still to be added.
    bool text_complete() const { return rest_.isEmpty(); }
    // Adds all of the text still to come, with the wait cursor.
    void complete_text();

public slots:
    void file_open_prj();
    void file_open_ssf();
    void file_open_pff();
    bool file_save();
    void file_save_as();
    void edit_find();
    void menu_edit_open();
    void changed_cursor_pos();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void create_menus();
    void create_status_bar(class QGridLayout *grid);
    void open_kind(quint8 kind);
    void mark_saved();
    // Colours the lines in view (and a few around them) that are not
    // coloured yet. Run from the event loop, never while the document is
    // being changed, and at the latest before the text edit paints.
    void colour_shown_lines();
    QTimer *colour_timer = nullptr;

    // Shows the first lines of the text of bytes and keeps the rest to add.
    void set_text(const QByteArray &bytes);
    // Adds the next lines of the rest, lines of them at most; true when
    // some are left.
    bool add_lines(int lines);
    void add_a_piece();
    // Whether event, sent to watched, would change or search the text.
    bool needs_the_whole_text(QObject *watched, QEvent *event) const;
    // The bytes the text was opened from or last saved as: what an
    // unchanged text is written as, and where a changed one takes the
    // bytes and line ends of the lines it did not change.
    QByteArray opened_;
    // The bytes of the opened text while lines of it are still to be added.
    QByteArray rest_;
    int rest_at_ = 0;
    QTextCharFormat insertion_format_;
    QTimer *rest_timer_ = nullptr;
};
