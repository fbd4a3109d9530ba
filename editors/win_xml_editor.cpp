// The XML editor window.

#include "editors/win_xml_editor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "design/stored/stored_file.h"
#include "design/stored/xml_sax_handler.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/win_find_text.h"
#include "editors/saved_text_bytes.h"
#include "editors/stored_text_size.h"
#include "editors/text_from_utf8.h"
#include "editors/win_xml_editor_layout.h"
#include "editors/xml_editor_bounds.h"
#include "editors/xml_highlighter.h"
#include "editors/xml_text_check.h"

win_xml_editor::win_xml_editor(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    edit = new QTextEdit;
    setWindowTitle(tr("XML Editor"));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        setMinimumSize(size.width() * 4 / 5, size.height() * 4 / 5);
    }
    setSizeGripEnabled(true);
    setModal(true);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    create_menus();
    grid->addWidget(menu_bar, 0, 0);
    grid->addWidget(edit, 1, 0);
    create_status_bar(grid);

    edit->setEnabled(false);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setAcceptRichText(false);
    // The toolkit's layout moves every line below an edit, one by one.
    edit->document()->setDocumentLayout(new win_xml_editor_layout(edit->document(), edit->viewport()));
    QFont font = edit->document()->defaultFont();
    font.setPointSize(12);
    edit->document()->setDefaultFont(font);
    // Every line of the text runs left to right. Left to the toolkit, the
    // direction of each line is found by scanning it, and an edit lays out
    // every line after it again: in a large file that scan alone took half
    // of each keystroke.
    {
        QTextOption option = edit->document()->defaultTextOption();
        option.setTextDirection(Qt::LeftToRight);
        edit->document()->setDefaultTextOption(option);
    }
    highlighter = new Highlighter(edit->document());
    // Nothing is coloured until lines are shown.
    highlighter->set_shown_blocks(0, -1);
    colour_timer = new QTimer(this);
    colour_timer->setSingleShot(true);
    colour_timer->setInterval(0);
    connect(colour_timer, &QTimer::timeout, this, &win_xml_editor::colour_shown_lines);
    auto colour_soon = [this] { colour_timer->start(); };
    connect(edit->verticalScrollBar(), &QScrollBar::valueChanged, this, colour_soon);
    connect(edit->verticalScrollBar(), &QScrollBar::rangeChanged, this, colour_soon);
    connect(edit->document(), &QTextDocument::contentsChange, this, colour_soon);
    edit->viewport()->installEventFilter(this);
    rest_timer_ = new QTimer(this);
    rest_timer_->setInterval(0);
    connect(rest_timer_, &QTimer::timeout, this, &win_xml_editor::add_a_piece);

    connect(edit, &QTextEdit::cursorPositionChanged, this, &win_xml_editor::changed_cursor_pos);
    connect(edit->document(), &QTextDocument::modificationChanged, act_save, &QAction::setEnabled);
    connect(edit->document(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    connect(edit->document(), &QTextDocument::undoAvailable, act_undo, &QAction::setEnabled);
    connect(edit->document(), &QTextDocument::redoAvailable, act_redo, &QAction::setEnabled);
    connect(edit, &QTextEdit::copyAvailable, act_cut, &QAction::setEnabled);
    connect(edit, &QTextEdit::copyAvailable, act_copy, &QAction::setEnabled);
}

win_xml_editor::~win_xml_editor()
{
    // No colouring and no more lines while the text edit goes.
    qApp->removeEventFilter(this);
    rest_timer_->stop();
    edit->viewport()->removeEventFilter(this);
    disconnect(edit->verticalScrollBar(), nullptr, this, nullptr);
    disconnect(edit->document(), nullptr, this, nullptr);
    colour_timer->stop();
    // The find window may search this editor's text: it goes first.
    destroy_find_text_window();
}

void win_xml_editor::create_menus()
{
    menu_bar = new QMenuBar(this);
    file_menu = menu_bar->addMenu(tr("&File"));
    act_open_prj = file_menu->addAction(QIcon(QStringLiteral(":/Resources/folder_page_white.png")), tr("Open Project"),
                                        this, &win_xml_editor::file_open_prj);
    act_open_ssf = file_menu->addAction(tr("Open Schematic Symbol"), this, &win_xml_editor::file_open_ssf);
    act_open_pff = file_menu->addAction(tr("Open PCB Footprint"), this, &win_xml_editor::file_open_pff);
    file_menu->addSeparator();
    act_save = file_menu->addAction(QIcon(QStringLiteral(":/Resources/disk.png")), tr("Save"), this,
                                    &win_xml_editor::file_save);
    act_save->setEnabled(false);
    act_save_as = file_menu->addAction(tr("Save &As..."), this, &win_xml_editor::file_save_as);
    act_save_as->setEnabled(false);
    file_menu->addSeparator();
    act_exit = file_menu->addAction(tr("Exit"), this, &QWidget::close);

    edit_menu = menu_bar->addMenu(tr("&Edit"));
    // What changes the text waits for all of it.
    const auto whole = [this](void (QTextEdit::*step)()) {
        return [this, step] {
            complete_text();
            (edit->*step)();
        };
    };
    act_undo = edit_menu->addAction(QIcon(QStringLiteral(":/Resources/arrow_undo.png")), tr("Undo"), this,
                                    whole(&QTextEdit::undo));
    act_undo->setEnabled(false);
    act_redo = edit_menu->addAction(QIcon(QStringLiteral(":/Resources/arrow_redo.png")), tr("Redo"), this,
                                    whole(&QTextEdit::redo));
    act_redo->setEnabled(false);
    edit_menu->addSeparator();
    act_cut =
        edit_menu->addAction(QIcon(QStringLiteral(":/Resources/cut.png")), tr("Cut"), this, whole(&QTextEdit::cut));
    act_cut->setEnabled(false);
    act_copy =
        edit_menu->addAction(QIcon(QStringLiteral(":/Resources/page_copy.png")), tr("Copy"), edit, &QTextEdit::copy);
    act_copy->setEnabled(false);
    act_paste = edit_menu->addAction(QIcon(QStringLiteral(":/Resources/page_paste.png")), tr("Paste"), this,
                                     whole(&QTextEdit::paste));
    edit_menu->addSeparator();
    act_find = edit_menu->addAction(QIcon(QStringLiteral(":/Resources/find.png")), tr("Find"), this,
                                    &win_xml_editor::edit_find);
    connect(edit_menu, &QMenu::aboutToShow, this, &win_xml_editor::menu_edit_open);
    // Before the first file there is nothing to paste into or to search.
    menu_edit_open();
}

void win_xml_editor::create_status_bar(QGridLayout *grid)
{
    auto *status = new QStatusBar(this);
    const int width = 4 * status->sizeHint().height();
    for (QLabel **label : {&row_label, &column_label}) {
        *label = new QLabel;
        (*label)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        (*label)->setMargin(0);
        (*label)->setFixedWidth(width);
        status->addPermanentWidget(*label);
    }
    grid->addWidget(status, 2, 0);
}

void win_xml_editor::menu_edit_open()
{
    // Every entry of the menu changes or searches the text.
    complete_text();
    const bool loaded = edit->isEnabled();
    act_paste->setEnabled(loaded && edit->canPaste());
    act_find->setEnabled(loaded);
}

void win_xml_editor::changed_cursor_pos()
{
    const QTextCursor cursor = edit->textCursor();
    row_label->setText(tr("Row") + QLatin1Char(' ') + QString::number(cursor.blockNumber() + 1));
    column_label->setText(tr("Column") + QLatin1Char(' ') + QString::number(cursor.positionInBlock() + 1));
}

bool win_xml_editor::maybe_save()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardvin"),
                    tr("The file %1 has been modified. Do you want to save it now?").arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setButtonText(QMessageBox::Yes, tr("&Yes"));
    box.setButtonText(QMessageBox::No, tr("&No"));
    box.setButtonText(QMessageBox::Cancel, tr("&Cancel"));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape steps back; it never throws the edits away.
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes)
        return file_save();  // a failed save keeps the window and its text
    return answer == QMessageBox::No;
}

void win_xml_editor::open_kind(quint8 kind)
{
    if (isWindowModified() && !maybe_save())
        return;
    QString chosen;
    switch (kind) {
    case 1:
        chosen = open_project_dialog(this);
        break;
    case 2:
        chosen = open_symbol_dialog(this);
        break;
    default:
        chosen = open_footprint_dialog(this);
        break;
    }
    if (!chosen.isEmpty())
        open_path(chosen, kind);
}

bool win_xml_editor::open_path(const QString &file_path, quint8 kind)
{
    const auto refuse = [&](const QString &too_large) {
        QMessageBox box(QMessageBox::Warning, tr("Error"),
                        tr("The XML editor cannot show the file %1:\n%2.").arg(file_path, too_large), QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    };
    // A text too long is refused before it is held.
    const qint64 over = stored_text_size_over(file_path, text_size_limit);
    if (over >= 0)
        return refuse(xml_editor_bounds::text_too_long(over));
    // The file is read whole before the editor is touched, so that a
    // refused file leaves the loaded text and its undo history as they were.
    xml_sax_handler handler;
    handler.file.setFileName(file_path);
    if (!handler.read_file())
        return false;
    handler.file.close();
    const QString too_large = xml_editor_bounds::too_large(handler.text_buffer);
    if (!too_large.isEmpty())
        return refuse(too_large);
    file_kind = kind;
    path = file_path;
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*] - ") + tr("XML Editor"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    highlighter->set_shown_blocks(0, -1);
    {
        // The bytes are decoded a piece at a time as the lines are added:
        // the text is held once in the document and once as bytes at most.
        const QByteArray bytes = std::move(handler.text_buffer);
        opened_ = bytes;
        set_text(bytes);
    }
    QApplication::restoreOverrideCursor();
    edit->setEnabled(true);
    act_save_as->setEnabled(true);
    mark_saved();
    colour_timer->start();
    return true;
}

namespace {

// The position after the given number of line feeds from from, or the end.
int after_lines(const QByteArray &text, int from, int lines)
{
    const char *const begin = text.constData();
    const char *const end = begin + text.size();
    const char *at = begin + from;
    for (int i = 0; i < lines && at < end; ++i) {
        const void *found = std::memchr(at, '\n', size_t(end - at));
        at = found ? static_cast<const char *>(found) + 1 : end;
    }
    return int(at - begin);
}

// The text of bytes from at to stop, which follow a line feed (or start
// the bytes): decoded with that line feed before them, as a part of the
// whole text is, then without it.
QString text_after_line_feed(const QByteArray &bytes, int at, int stop)
{
    const int from = std::max(0, at - 1);
    QString text = text_from_utf8(QByteArray::fromRawData(bytes.constData() + from, stop - from));
    if (from < at)
        text.remove(0, 1);
    return text;
}

}  // namespace

void win_xml_editor::set_text(const QByteArray &bytes)
{
    rest_timer_->stop();
    qApp->removeEventFilter(this);
    rest_.clear();
    rest_at_ = 0;
    edit->setReadOnly(false);
    // Pieces end after a line feed: a carriage return and the line feed
    // after it stay together, one line end as in a text set whole.
    const int first = after_lines(bytes, 0, lines_at_first);
    {
        // No line is in the shown range yet: the highlighter would colour
        // none of them.
        const Highlighter::pause uncoloured(highlighter);
        // The rest is added in the format the text edit sets a text in.
        insertion_format_ = edit->currentCharFormat();
        edit->setPlainText(text_after_line_feed(bytes, 0, first));
    }
    if (first >= bytes.size())
        return;
    rest_ = bytes;
    rest_at_ = first;
    // Nothing changes a part of the text, whatever way an edit comes.
    edit->setReadOnly(true);
    qApp->installEventFilter(this);
    rest_timer_->start();
}

bool win_xml_editor::add_lines(int lines)
{
    if (rest_.isEmpty())
        return false;
    const int stop = after_lines(rest_, rest_at_, lines);
    QTextDocument *document = edit->document();
    {
        const Highlighter::pause uncoloured(highlighter);
        const win_xml_editor_layout::appending at_the_end(
            qobject_cast<win_xml_editor_layout *>(document->documentLayout()));
        // The lines come as part of the opened text: no step to undo, and
        // the document is not modified. Undo is on again before the edit
        // ends, when the document decides whether it is modified. Nothing
        // could be changed before (the text edit is read-only), so there is
        // no history to lose.
        QTextCursor end(document);
        end.movePosition(QTextCursor::End);
        end.beginEditBlock();
        document->setUndoRedoEnabled(false);
        end.insertText(text_after_line_feed(rest_, rest_at_, stop), insertion_format_);
        document->setUndoRedoEnabled(true);
        end.endEditBlock();
    }
    rest_at_ = stop;
    if (rest_at_ < rest_.size())
        return true;
    rest_.clear();
    rest_at_ = 0;
    rest_timer_->stop();
    qApp->removeEventFilter(this);
    edit->setReadOnly(false);
    return false;
}

void win_xml_editor::add_a_piece()
{
    add_lines(lines_a_piece);
}

void win_xml_editor::complete_text()
{
    if (rest_.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    add_lines(INT_MAX);
    QApplication::restoreOverrideCursor();
}

bool win_xml_editor::needs_the_whole_text(QObject *watched, QEvent *event) const
{
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (!widget)
        return false;
    const auto *finder = qobject_cast<const win_find_text *>(find_text_window.data());
    const bool in_finder = finder && finder->target() == edit && (widget == finder || finder->isAncestorOf(widget));
    const bool in_edit = widget == edit || edit->isAncestorOf(widget);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        return in_edit || in_finder;
    case QEvent::MouseButtonPress:
        // The middle button pastes the selection.
        return in_finder
               || (widget == edit->viewport() && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton);
    default:
        return false;
    }
}

void win_xml_editor::colour_shown_lines()
{
    colour_timer->stop();
    const QRect area = edit->viewport()->rect();
    // A few lines beyond either edge: a step of the scroll bar shows
    // coloured lines at once.
    const int margin = 10;
    // Points inside the text: one in the document's margin may be taken
    // for the end of what is laid out so far.
    const int inset = int(edit->document()->documentMargin()) + 2;
    int first = edit->cursorForPosition(area.topLeft() + QPoint(inset, inset)).blockNumber();
    int last = edit->cursorForPosition(area.bottomLeft() + QPoint(inset, -inset)).blockNumber();
    if (first > last)
        std::swap(first, last);
    // Lines do not wrap, so no more lines than rows fit in view; a point
    // below what the text edit has laid out so far can give a line far
    // below the view, and colouring every line down to it lays the text
    // out again for each.
    const int rows = area.height() / std::max(1, edit->fontMetrics().lineSpacing()) + 1;
    last = std::min(last, first + rows);
    first = std::max(0, first - margin);
    last += margin;
    highlighter->set_shown_blocks(first, last);
    // A block with formats was coloured in the range and has not changed
    // since: a change outside the range leaves it without any.
    QTextBlock block = edit->document()->findBlockByNumber(first);
    for (int number = first; block.isValid() && number <= last; ++number, block = block.next()) {
        if (block.layout() && block.layout()->formats().isEmpty())
            highlighter->rehighlightBlock(block);
    }
}

bool win_xml_editor::eventFilter(QObject *watched, QEvent *event)
{
    if (!rest_.isEmpty() && needs_the_whole_text(watched, event))
        complete_text();
    if (watched == edit->viewport()) {
        if (event->type() == QEvent::Resize)
            colour_timer->start();
        else if (event->type() == QEvent::Paint && colour_timer->isActive())
            colour_shown_lines();
    }
    return QDialog::eventFilter(watched, event);
}

void win_xml_editor::mark_saved()
{
    // Setting the whole text again would colour and lay out all of it once
    // more; the same end state costs nothing this way.
    edit->document()->clearUndoRedoStacks();
    edit->document()->setModified(false);
    edit->moveCursor(QTextCursor::Start);
    changed_cursor_pos();
}

bool win_xml_editor::save_to(const QString &file_path)
{
    complete_text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The text unchanged is the bytes it was opened from; a changed one
    // keeps the bytes and line ends of the lines the edits left alone.
    // Which it is is found in the text itself, not in the modified flag.
    const QByteArray bytes = saved_text_bytes(opened_, *edit->document());
    // The check reads the whole text as the main window would read the file.
    QString refusal;
    QByteArray packed;
    const bool readable = check_xml_bytes(bytes, file_path, refusal, packed);
    QApplication::restoreOverrideCursor();
    if (!readable) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardvin"),
                        tr("The text would not open again:\n\n%1\n\nSave it anyway, replacing %2?")
                            .arg(refusal, QFileInfo(file_path).fileName()),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setButtonText(QMessageBox::Yes, tr("&Yes"));
        box.setButtonText(QMessageBox::No, tr("&No"));
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The file the check read is the one written: the text is compressed
    // once.
    stored_file_output output;
    const bool ok = output.open(file_path) && output.write_file_bytes_and_close(packed);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        show_file_warning(tr("Ardvin"), cannot_write_message(file_path, output.error_string()));
        return false;
    }
    opened_ = bytes;
    mark_saved();
    return true;
}

void win_xml_editor::file_open_prj()
{
    open_kind(1);
}

void win_xml_editor::file_open_ssf()
{
    open_kind(2);
}

void win_xml_editor::file_open_pff()
{
    open_kind(3);
}

bool win_xml_editor::file_save()
{
    if (path.isEmpty())
        return false;
    return save_to(path);
}

void win_xml_editor::file_save_as()
{
    QString chosen;
    switch (file_kind) {
    case 1:
        chosen = save_project_dialog(this, path);
        break;
    case 2:
        chosen = save_symbol_dialog(this, path);
        break;
    case 3:
        chosen = save_footprint_dialog(this, path);
        break;
    default:
        return;
    }
    if (chosen.isEmpty() || !save_to(chosen))
        return;
    path = chosen;
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*] - ") + tr("XML Editor"));
}

void win_xml_editor::edit_find()
{
    complete_text();
    show_find_text_window(this, edit);
}

void win_xml_editor::closeEvent(QCloseEvent *event)
{
    if (isWindowModified() && !maybe_save()) {
        event->ignore();
        return;
    }
    event->accept();
    done(QDialog::Rejected);
}

void win_xml_editor::reject() {}
