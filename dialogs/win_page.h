#pragma once
// "Page Format and Labelling": the page size of the current schematic sheet
// and four of its title-block texts (Organization, Title, Document Number,
// Revision). Unlike the other property dialogs it applies its own result:
// Ok pushes one "Change Page and Labelling Properties" step on the sheet's
// undo stack when something differs from the sheet, and nothing otherwise.

#include <QDialog>

class QLineEdit;
class QToolButton;
class layout_size;
class myGraphicsView;

class win_page : public QDialog {
    Q_OBJECT

public:
    // Works on the current view, a project sheet.
    win_page(QWidget *parent, Qt::WindowFlags flags);

    layout_size *size_input;
    QLineEdit *organization_edit;
    QLineEdit *title_edit;
    QLineEdit *doc_num_edit;
    QLineEdit *rev_edit;
    QToolButton *organization_button;
    QToolButton *title_button;
    QToolButton *doc_num_button;
    QToolButton *rev_button;

    // The page size or one of the four texts differs from the sheet's.
    bool is_changed() const;

public slots:
    void unicode_input_organization_pressed();
    void unicode_input_title_pressed();
    void unicode_input_doc_num_pressed();
    void unicode_input_rev_pressed();
    void accept() override;

private:
    myGraphicsView *const view;
};
