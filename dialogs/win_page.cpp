/*
 * Edits the page size and four title texts of the view that was current when the dialog was built.
 * The constructor fills the fields from that view, the keyboard buttons open a character input for
 * the edit beside them, and is_changed() compares the fields with the view again. accept() first
 * validates the size, then pushes a single undo command if something differs. Without a view the
 * dialog shows defaults and changes nothing.
 */
#include "dialogs/win_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "canvas/commands/change_page_and_labelling.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/win_unicode_input.h"

namespace {

// A title text the sheet does not have reads as empty. The constructor and is_changed() both go
// through here, so an untouched blank field is not taken for a change.
QString text_of(const object_data *object)
{
    return object ? object->text : QString();
}

QToolButton *keyboard_button(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(QStringLiteral(":/Resources/keyboard.png")));
    button->setAutoRaise(true);
    button->setCheckable(false);
    return button;
}

}  // namespace

// The view is fixed here for the life of the dialog, so a later change of current_view does not
// redirect the result to another sheet.
win_page::win_page(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags), view(current_view)
{
    setWindowTitle(tr("Page Format and Labelling"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    const qint32 width = view ? view->page_width : default_page_width;
    const qint32 height = view ? view->page_height : default_page_height;
    size_input = new layout_size(view ? page_size_index(view) : 0, width, height, true);
    grid->addLayout(size_input, 0, 0);

    auto *labelling = new QGroupBox(tr("Labelling"), this);
    auto *labelling_grid = new QGridLayout(labelling);
    // One row per title text. The addresses of the member pointers are stored so that the loop can
    // set them, and QT_TR_NOOP only marks a label for translation, which tr() performs in the
    // loop. A new text needs a row here and also a place in is_changed() and in the command.
    const struct {
        const char *label;
        QLineEdit **edit;
        QToolButton **button;
        const object_data *object;
        void (win_page::*slot)();
        const char *name;
    } rows[] = {
        {QT_TR_NOOP("Organization"), &organization_edit, &organization_button,
         view ? view->title_organization : nullptr, &win_page::unicode_input_organization_pressed, "organization"},
        {QT_TR_NOOP("Title"), &title_edit, &title_button, view ? view->title_title : nullptr,
         &win_page::unicode_input_title_pressed, "title"},
        {QT_TR_NOOP("Document Number"), &doc_num_edit, &doc_num_button, view ? view->title_doc_num : nullptr,
         &win_page::unicode_input_doc_num_pressed, "doc_num"},
        {QT_TR_NOOP("Revision"), &rev_edit, &rev_button, view ? view->title_rev : nullptr,
         &win_page::unicode_input_rev_pressed, "rev"},
    };
    int row = 0;
    for (const auto &r : rows) {
        *r.edit = new QLineEdit(text_of(r.object), labelling);
        (*r.edit)->setObjectName(QLatin1String(r.name));
        *r.button = keyboard_button(labelling);
        connect(*r.button, &QToolButton::clicked, this, r.slot);
        labelling_grid->addWidget(new QLabel(tr(r.label), labelling), row, 0);
        labelling_grid->addWidget(*r.edit, row, 1);
        labelling_grid->addWidget(*r.button, row, 2);
        ++row;
    }
    // After the loop row is the first unused row; it takes the spare height and keeps the fields
    // together at the top.
    labelling_grid->setRowStretch(row, 1);
    grid->addWidget(labelling, 0, 1);

    add_ok_cancel_row(this, grid, 1, 2);
}

bool win_page::is_changed() const
{
    if (!view)
        return false;
    return size_input->width_field->value != view->page_width || size_input->height_field->value != view->page_height
           || organization_edit->text() != text_of(view->title_organization)
           || title_edit->text() != text_of(view->title_title) || doc_num_edit->text() != text_of(view->title_doc_num)
           || rev_edit->text() != text_of(view->title_rev);
}

void win_page::accept()
{
    // A field held at a bound would give a page the user never asked for.
    if (size_input->width_field->check_valid(tr("Width")) || size_input->height_field->check_valid(tr("Height")))
        return;
    // An unchanged page pushes nothing, so Ok alone adds no empty undo step.
    if (view && is_changed()) {
        // The scope object must be created before the push, because pushing runs the command at
        // once; it lasts to the end of this block. The undo stack then owns the command.
        const updates_off_scope updates(view);
        view->undo_stack.push(new change_page_and_labelling(
            view, size_input->width_field->value, size_input->height_field->value, organization_edit->text(),
            title_edit->text(), doc_num_edit->text(), rev_edit->text()));
    }
    QDialog::accept();
}

void win_page::unicode_input_organization_pressed()
{
    win_unicode_input::run_for(this, organization_edit);
}

void win_page::unicode_input_title_pressed()
{
    win_unicode_input::run_for(this, title_edit);
}

void win_page::unicode_input_doc_num_pressed()
{
    win_unicode_input::run_for(this, doc_num_edit);
}

void win_page::unicode_input_rev_pressed()
{
    win_unicode_input::run_for(this, rev_edit);
}
