#pragma once
// Undo command "Change Page and Labelling Properties": a sheet's page size
// and the four editable texts of its title block. It keeps the view it was
// made for and changes that one, whichever document is current.

#include <QString>
#include <QUndoCommand>

class myGraphicsView;

class change_page_and_labelling : public QUndoCommand {
public:
    change_page_and_labelling(myGraphicsView *view, qint32 page_width, qint32 page_height, const QString &organization,
                              const QString &title, const QString &document_number, const QString &revision);
    ~change_page_and_labelling() override;
    void undo() override;
    void redo() override;

private:
    void exchange();

    myGraphicsView *view;
    qint32 page_width;
    qint32 page_height;
    QString organization;
    QString title;
    QString document_number;
    QString revision;
};
