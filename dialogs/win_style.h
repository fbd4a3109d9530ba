#pragma once
// The modeless "Style" window: font family, point size, bold, italic,
// underline and paragraph alignment of an Info document's rich text. It
// follows its editor's cursor, so its controls show the format there, and
// writes into the editor's document, so its changes undo with the text.

#include <QDialog>
#include <QPointer>

class QComboBox;
class QFontComboBox;
class QTextCharFormat;
#include <QTextEdit>
class QToolButton;

class win_style : public QDialog {
    Q_OBJECT

public:
    win_style(QWidget *parent, Qt::WindowFlags flags, QTextEdit *editor);

    // The editor followed, fixed at construction; none once it is destroyed.
    QTextEdit *editor() const { return target.data(); }

    QFontComboBox *family_box = nullptr;
    QComboBox *size_box = nullptr;
    QToolButton *bold_button = nullptr;
    QToolButton *italic_button = nullptr;
    QToolButton *underline_button = nullptr;
    QToolButton *left_button = nullptr;
    QToolButton *center_button = nullptr;
    QToolButton *right_button = nullptr;
    QToolButton *justify_button = nullptr;

    // Merges format into the selection (the word under the cursor when
    // nothing is selected) and into the format of text typed next.
    void merge_format(const QTextCharFormat &format);

public slots:
    void change_family(const QString &family);
    void change_size(const QString &size);
    void change_bold();
    void change_italic();
    void change_underline();
    void currentCharFormatChanged(const QTextCharFormat &format);
    void change_left();
    void change_center();
    void change_right();
    void change_justify();
    void cursorPositionChanged();

private:
    QToolButton *make_button(const char *icon);
    void set_alignment(Qt::Alignment alignment, QToolButton *checked);

    QPointer<QTextEdit> target;
};
