// The glyph editor window.

#include "editors/win_char_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "design/font/glyph_file.h"
#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "dialogs/file_dialogs.h"
#include "editors/char_editor.h"

// The order matters: choosing the first width in create_groups already runs update_state, which
// uses act_save from create_menus and the canvas. The title is set properly by the call below,
// once path and is_new have their values.
win_char_editor::win_char_editor(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setModal(true);
    auto *outer = new QGridLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(create_menus(), 0, 0);
    outer->addWidget(create_groups(), 1, 0);

    is_new = true;
    path = QStringLiteral("New");
    update_state();

    act_escape = new QAction(this);
    act_escape->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(act_escape);
    connect(act_escape, &QAction::triggered, this, &win_char_editor::actions_escape);
}

QMenuBar *win_char_editor::create_menus()
{
    menu_bar = new QMenuBar(this);
    file_menu = menu_bar->addMenu(tr("&File"));
    act_new = file_menu->addAction(tr("New"), this, &win_char_editor::file_new);
    file_menu->addSeparator();
    act_open = file_menu->addAction(tr("Open"), this, &win_char_editor::file_open);
    file_menu->addSeparator();
    act_save = file_menu->addAction(tr("Save"), this, &win_char_editor::file_save);
    act_save->setEnabled(false);
    act_save_as = file_menu->addAction(tr("Save &As..."), this, &win_char_editor::file_save_as);
    file_menu->addSeparator();
    act_exit = file_menu->addAction(tr("Exit"), this, &QWidget::close);
    // The menu's entries are brought up to date each time it opens.
    connect(file_menu, &QMenu::aboutToShow, this, &win_char_editor::menu_file_open);

    edit_menu = menu_bar->addMenu(tr("&Edit"));
    act_undo = edit_menu->addAction(tr("Undo"), this, &win_char_editor::edit_undo);
    act_undo->setShortcut(QKeySequence(tr("Ctrl+Z")));
    // Undo and redo start disabled, as the stack is empty, and then follow its canUndoChanged and
    // canRedoChanged signals.
    act_undo->setEnabled(false);
    act_redo = edit_menu->addAction(tr("Redo"), this, &win_char_editor::edit_redo);
    act_redo->setShortcut(QKeySequence(tr("Ctrl+Y")));
    act_redo->setEnabled(false);
    return menu_bar;
}

QWidget *win_char_editor::create_groups()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    // Made without a parent; the layout of the Character group adopts it further down.
    canvas = new char_editor(nullptr);
    connect(&canvas->undo_stack, &QUndoStack::canUndoChanged, this, &win_char_editor::edit_can_undo_changed);
    connect(&canvas->undo_stack, &QUndoStack::canRedoChanged, this, &win_char_editor::edit_can_redo_changed);

    auto *mode = new QGroupBox(tr("Mode"));
    auto *mode_grid = new QGridLayout(mode);
    mode_picture = new QLabel;
    mode_picture->setPixmap(QPixmap(QStringLiteral(":/Resources/mode_draw.png")));
    draw_button = new QRadioButton(tr("Draw mode"));
    draw_button->setChecked(true);
    erase_button = new QRadioButton(tr("Erase mode"));
    mode_grid->addWidget(mode_picture, 0, 0, 2, 1);
    mode_grid->addWidget(draw_button, 0, 1);
    mode_grid->addWidget(erase_button, 1, 1);
    mode_grid->setColumnStretch(1, 1);
    // Connected after the draw button was checked, so the initial check runs no slot; the canvas
    // starts with the draw tool anyway.
    connect(erase_button, &QRadioButton::toggled, this, &win_char_editor::set_tool_erase);
    connect(draw_button, &QRadioButton::toggled, this, &win_char_editor::set_tool_draw);

    auto *properties = new QGroupBox(tr("Properties"));
    auto *properties_grid = new QGridLayout(properties);
    width_label = new QLabel(tr("Char width:"));
    width_box = new QComboBox;
    // Index i of the box stands for width i + 1, which show_width and char_width_changed both rely
    // on.
    for (int i = 1; i <= 20; ++i)
        width_box->addItem(QString::number(i));
    connect(width_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &win_char_editor::char_width_changed);
    // Moving from index 0 to 10 fires the slot just connected, and that gives the canvas its
    // starting width of 11.
    width_box->setCurrentIndex(10);
    properties_grid->addWidget(width_label, 0, 0);
    properties_grid->addWidget(width_box, 0, 1);

    auto *background = new QGroupBox(tr("Background Char"));
    auto *background_grid = new QGridLayout(background);
    background_check = new QCheckBox(tr("Show this char in the background:"));
    background_box = new QComboBox;
    // Filled before its signal is connected, so that adding the items opens no glyph file.
    fill_background_list();
    background_box->setEnabled(false);
    background_grid->addWidget(background_check, 0, 0, 1, 2);
    background_grid->addWidget(background_box, 1, 1);
    connect(background_check, &QCheckBox::stateChanged, this, &win_char_editor::background_on_off);
    connect(background_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &win_char_editor::background_changed);

    auto *character = new QGroupBox(tr("Character"));
    auto *character_grid = new QGridLayout(character);
    character_grid->addWidget(canvas, 0, 0);

    grid->addWidget(mode, 0, 0);
    grid->addWidget(properties, 1, 0);
    grid->addWidget(background, 2, 0);
    grid->setRowStretch(3, 1);
    grid->addWidget(character, 0, 1, 4, 1);
    return area;
}

// The one place that decides whether the glyph counts as modified; maybe_save reads the answer
// back from the window's modified flag. Width changes are not on the undo stack, so the width is
// compared with the saved one: undoing every step and restoring the width makes the glyph
// unmodified again.
void win_char_editor::update_state()
{
    const bool modified = canvas->undo_stack.canUndo() || canvas->glyph.width != saved_width;
    // Qt shows the [*] placeholder as an asterisk while the window is modified, so the title has
    // to hold it before the flag is set.
    setWindowTitle(QFileInfo(path).completeBaseName() + QStringLiteral("[*] - Char Editor"));
    setWindowModified(modified);
    // A glyph without a file can only be saved through Save As.
    act_save->setEnabled(modified && !is_new);
}

void win_char_editor::show_width(int width)
{
    // A width outside the box's range becomes the nearest one it shows, so
    // that what is saved is what the canvas shows.
    const int shown = qBound(1, width, 20);
    // The box signals only when its index changes, so the width is also set directly below. A
    // width of 25 is shown as 20, at index 19.
    width_box->setCurrentIndex(shown - 1);
    canvas->glyph.width = qint8(shown);
    canvas->update();
}

// Changing the tool also drops a first end already placed and the hover, so nothing of the old
// mode carries over into the new one.
void win_char_editor::set_tool(char tool, const char *picture)
{
    mode_picture->setPixmap(QPixmap(QLatin1String(picture)));
    canvas->tool = tool;
    canvas->clear_hover();
}

void win_char_editor::set_tool_erase(bool)
{
    set_tool('E', ":/Resources/mode_erase.png");
}

// Each runs on every toggle of its button: the button that loses the check
// toggles first, so the tool ends as that of the checked one.
void win_char_editor::set_tool_draw(bool)
{
    set_tool('D', ":/Resources/mode_draw.png");
}

void win_char_editor::file_new()
{
    if (!maybe_save())
        return;
    canvas->glyph.strokes.clear();
    canvas->glyph.dots.clear();
    // The old commands hold indexes and copies that belong to the lists just emptied, so they must
    // not be run again.
    canvas->undo_stack.clear();
    canvas->clear_hover();
    path = QStringLiteral("New");
    is_new = true;
    // Set before show_width, whose box signal may run update_state: the new glyph then does not
    // compare as modified.
    saved_width = 11;
    show_width(11);
    update_state();
}

void win_char_editor::file_open()
{
    if (!maybe_save())
        return;
    const QString chosen = open_char_dialog(this);
    if (chosen.isEmpty())
        return;
    // The file is read into a copy, so a failed read leaves the canvas, its undo steps and the
    // path as they were.
    char_symbol read = canvas->glyph;
    if (!open_glyph_file(this, chosen, read))
        return;
    canvas->undo_stack.clear();
    canvas->glyph.strokes = read.strokes;
    canvas->glyph.dots = read.dots;
    canvas->clear_hover();
    path = chosen;
    is_new = false;
    show_width(read.width);
    // Taken from the canvas after show_width has limited it, not from the file: a glyph with a
    // width out of range opens as unmodified. The update_state that follows settles what the box's
    // signal worked out with the old saved width.
    saved_width = canvas->glyph.width;
    update_state();
}

void win_char_editor::file_save()
{
    // The slot returns nothing, so maybe_save learns the outcome from this flag; it is cleared
    // first so that an early return counts as not saved.
    last_save_done = false;
    if (is_new)
        return;
    last_save_done = save_to(path);
}

void win_char_editor::file_save_as()
{
    last_save_done = false;
    // A new glyph has no path to suggest. An empty answer means no file was chosen and leaves
    // last_save_done false.
    const QString chosen = save_char_dialog(this, is_new ? QString() : path);
    if (!chosen.isEmpty())
        last_save_done = save_to(chosen);
}

// The file is written first, and a failure returns before anything of the window's state changes.
// After a success the path, the saved width and the undo stack are reset, the background list is
// refilled, the font in memory gets the glyph, and listeners are told.
bool win_char_editor::save_to(const QString &target)
{
    if (!write_glyph_file(this, target, canvas->glyph))
        return false;
    path = target;
    is_new = false;
    saved_width = canvas->glyph.width;
    // An empty stack is what update_state takes as unmodified, so saving also ends the undo
    // history: steps made before a save cannot be undone after it.
    canvas->undo_stack.clear();

    const QString selected = background_box->currentText();
    {
        // Refilling the list moves the current index, which would otherwise open a glyph file for
        // each such change. The former choice is found again by its text, since a new file may
        // have shifted its index; if it is gone, nothing is selected.
        const QSignalBlocker blocker(background_box);
        fill_background_list();
        background_box->setCurrentIndex(background_box->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // With the box checked this reads the chosen background again, which may be the very file just
    // written.
    background_on_off(background_check->checkState());

    char_symbol stored = canvas->glyph;
    bool ok = false;
    // The file name is the character code in hexadecimal: 0041.chr gives 65. A name that does not
    // parse gives code 0. Only the copy gets the code, not the canvas's glyph.
    stored.code = QFileInfo(target).completeBaseName().toInt(&ok, 16);
    if (!ok)
        stored.code = 0;
    vector_font.insert(stored.code, stored);
    update_state();
    // Sent after the insert, so that a listener which looks in vector_font finds the saved glyph.
    emit glyph_saved(stored.code);
    return true;
}

// Returns true when the caller may discard the glyph: it is unmodified, it was saved, or the user
// answered No. New, Open and closing the window all ask here before they touch anything.
bool win_char_editor::maybe_save()
{
    if (!isWindowModified())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardvin"),
                    tr("The char has been modified. Do you want to save it now?"), QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(tr("&Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(tr("&No"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(tr("&Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Escape or closing the box counts as Cancel, so the caller stops and the glyph stays.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) {
        if (is_new)
            file_save_as();
        else
            file_save();
        // A cancelled save dialog or a failed write keeps the glyph here.
        return last_save_done;
    }
    return box.clickedButton() == no;
}

void win_char_editor::fill_background_list()
{
    background_box->clear();
    const QFileInfoList entries = QDir(vector_font_dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile())
            continue;
        const QString base = entry.completeBaseName();
        if (base.size() != 4)
            continue;
        const QString character = QString(QChar(base.toUShort(nullptr, 16)));
        background_box->addItem(character + QStringLiteral("  ") + entry.fileName().section(QLatin1Char('.'), 0, 0));
    }
}

void win_char_editor::background_changed(int index)
{
    const QString item = background_box->itemText(index);
    // An index of -1, when nothing is selected, gives an empty text and ends here.
    if (item.isEmpty())
        return;
    // Skips the character and the two spaces, three in all, to get back the file's name.
    const QString file = vector_font_dir + QLatin1Char('/') + item.mid(3) + QStringLiteral(".chr");
    if (open_glyph_file(this, file, canvas->background_glyph))
        canvas->update();
}

// Runs on the check box's signal and again after each save. Unchecking empties only the lists the
// canvas draws from; the choice in the box stays for the next time.
void win_char_editor::background_on_off(int state)
{
    background_box->setEnabled(state == Qt::Checked);
    if (state == Qt::Checked) {
        background_changed(background_box->currentIndex());
    } else {
        canvas->background_glyph.strokes.clear();
        canvas->background_glyph.dots.clear();
    }
    canvas->update();
}

void win_char_editor::actions_escape()
{
    // Escape gives up only the stroke being drawn; the tool, the hover and the undo stack keep
    // their state.
    canvas->pending = false;
    canvas->update();
}

void win_char_editor::char_width_changed(int index)
{
    // Set directly and not through a command, so Undo does not bring the old width back;
    // update_state notices it by comparing with saved_width.
    canvas->glyph.width = qint8(index + 1);
    canvas->update();
    update_state();
}

void win_char_editor::edit_undo()
{
    // The command changes the glyph and the canvas; the menu and the title follow through the
    // stack's signals.
    canvas->undo_stack.undo();
}

void win_char_editor::edit_redo()
{
    canvas->undo_stack.redo();
}

void win_char_editor::menu_file_open()
{
    update_state();
}

void win_char_editor::edit_can_undo_changed(bool can_undo)
{
    act_undo->setEnabled(can_undo);
    // The signal comes only when canUndo flips, and that is the one thing about the stack the
    // modified state depends on. Redo needs no such call.
    update_state();
}

void win_char_editor::edit_can_redo_changed(bool can_redo)
{
    act_redo->setEnabled(can_redo);
}

// QDialog answers Escape by calling reject, which would hide the window without asking. Left
// empty, closing goes through closeEvent alone.
void win_char_editor::reject() {}

// Exit and the window's close button both arrive here; ignoring the event keeps the window open
// with its glyph.
void win_char_editor::closeEvent(QCloseEvent *event)
{
    if (maybe_save())
        event->accept();
    else
        event->ignore();
}
