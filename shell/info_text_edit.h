#pragma once
// The text editor of an Info document: a QTextEdit whose document decodes
// no embedded image past the bounds of design/notes/note_images.h, however
// the image came in (read, pasted, dropped or brought back by undo).

#include <QTextEdit>

class info_text_edit : public QTextEdit {
    Q_OBJECT

public:
    explicit info_text_edit(QWidget *parent);

    QVariant loadResource(int type, const QUrl &name) override;
};
