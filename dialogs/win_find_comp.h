#pragma once
// "Find Component": the idents of the components on the project's sheets
// and of the footprints on its board, each list in natural order (R1, R2,
// R10), with a find button that shows the document holding the chosen one,
// zoomed onto it, and closes the dialog.

#include <QDialog>

class QComboBox;
class QStringList;
class myGraphicsView;

class win_find_comp : public QDialog {
    Q_OBJECT

public:
    win_find_comp(QWidget *parent, Qt::WindowFlags flags);

    QComboBox *sheet_list = nullptr;
    QComboBox *board_list = nullptr;

public slots:
    void find_sch_comp();
    void find_pcb_comp();
    void reject() override;

private:
    void find_in(bool schematic, const QString &ident);
};

// The index where the text's trailing run of number characters begins.
int trailing_number_start(const QString &text);
// Inserts the text into the list before the first entry it sorts before:
// entries that differ only in their trailing numbers compare by number
// (any length), the others by plain text order.
void insert_sorted_natural(QStringList &list, const QString &text);
