#pragma once
// The library browser. It shows one library folder as a tree (folders,
// files, and under a schematic symbol its devices), narrows it by a
// wildcard pattern, and draws the chosen part and its device's footprint.
// In add mode (Insert Component on a sheet or board) its accept puts the
// part into the floating paste buffer of the add tool; in choose-footprint
// mode it only answers the library-relative path of a footprint file.
//
// The scan stays inside the library folder: a link that leads out of it or
// back to a folder already listed is skipped, so a looped library opens
// like any other. Only files of the library's own kind are listed (".ssf"
// for symbols, ".pff" for footprints).

#include <QDialog>
#include <QDir>
#include <QList>
#include <QPair>
#include <QSet>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class win_add_component : public QDialog {
    Q_OBJECT

public:
    win_add_component(QWidget *parent, Qt::WindowFlags flags, quint8 choose_footprint);

    quint8 choose_footprint;
    quint8 symbol_mode = 0;
    QTreeWidget *tree = nullptr;
    // Every file and device row, in the order made; folder rows are not in it.
    QList<QTreeWidgetItem *> row_list;
    QDir symbol_folder;
    QDir footprint_folder;
    QDir library_root;
    QCheckBox *filter_box = nullptr;
    QLineEdit *pattern_field = nullptr;
    QLabel *first_preview = nullptr;
    QLabel *second_preview = nullptr;
    QPushButton *accept_button = nullptr;

    // Makes the row of the footprint file current, with a warning when the
    // path names no file inside the footprint library.
    void select_file(const QString &path);
    // The library-relative path of the current row's file.
    QString current_file() const;

public slots:
    void accept() override;
    void reject() override;
    void apply_filter(int);
    void apply_filter();
    void component_changed(QTreeWidgetItem *current, QTreeWidgetItem *previous);

private:
    void scan_directory(const QDir &folder, QTreeWidgetItem *parent, int depth);
    // The symbol files of the scan that could not be read, with the reasons.
    QList<QPair<QString, QString>> unreadable_files;
    void update_preview();
    void clear_previews();
    // The preview holds one part that can be copied.
    bool preview_holds_part() const;
    void start_placing();

    QString root_canonical;
    QSet<QString> visited_folders;
};

// Raises library_browser_open for its lifetime (Insert Component's run of
// the browser) and puts the former value back afterwards.
class library_browser_open_scope {
public:
    library_browser_open_scope();
    ~library_browser_open_scope();
    library_browser_open_scope(const library_browser_open_scope &) = delete;
    library_browser_open_scope &operator=(const library_browser_open_scope &) = delete;

private:
    bool saved;
};
