// The XML editor's layout of its text against the toolkit's own document
// layout in a text edit set up as the editor's: over random texts and random
// edits (typed, pasted, deleted, undone, lines of taller letters), the same
// document size and scroll ranges, the same place of every line, the same
// hits for points in, between, above and below the lines, and the same
// cursor places and pixels painted with a selection and the cursor at
// several scroll places.

#include <QtTest>

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "dialogs/dialog_common.h"
#include "editors/win_xml_editor.h"
#include "editors/win_xml_editor_layout.h"
#include "shell_fixture.h"
#include "support/sanitized_build.h"

namespace {

// The cursor painted without blinking while it lives.
class steady_cursor {
public:
    steady_cursor() : time_(QApplication::cursorFlashTime()) { QApplication::setCursorFlashTime(0); }
    ~steady_cursor() { QApplication::setCursorFlashTime(time_); }
    steady_cursor(const steady_cursor &) = delete;
    steady_cursor &operator=(const steady_cursor &) = delete;

private:
    int time_;
};

QString random_piece(QRandomGenerator &random, bool long_lines)
{
    static const char *const pieces[] = {
        "<pad ", "value=\"10k\" ", "\t",           " ",  "a",        "node", "\"", "\n",
        "\n",    "<!-- x -->",     "ident=\"R1\"", "/>", "\xc3\xa9", "\n\n"};
    const int kind = random.bounded(int(sizeof pieces / sizeof *pieces) + 2);
    if (kind == sizeof pieces / sizeof *pieces)
        return QString(long_lines ? random.bounded(1, 300) : 2, QLatin1Char('x'));
    if (kind == sizeof pieces / sizeof *pieces + 1)
        return QString(QChar(QChar::LineSeparator));
    return QString::fromUtf8(pieces[kind]);
}

QString random_text(QRandomGenerator &random, int pieces, bool long_lines = true)
{
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += random_piece(random, long_lines);
    return text;
}

// The editor's text edit and a plain text edit of the toolkit's layout,
// set up as the editor sets its text edit up, of the same viewport size.
struct edit_pair {
    explicit edit_pair(shell_fixture &shell) : editor(shell.window.get(), standard_dialog_flags())
    {
        editor.setWindowModality(Qt::NonModal);
        editor.show();
        ours = editor.edit;
        ours->setEnabled(true);
        stock.setLineWrapMode(QTextEdit::NoWrap);
        stock.setAcceptRichText(false);
        stock.document()->setDefaultFont(ours->document()->defaultFont());
        stock.document()->setDefaultTextOption(ours->document()->defaultTextOption());
        stock.show();
        match_size();
    }

    void match_size() { stock.resize(ours->size()); }

    template <typename Edit>
    void both(Edit edit)
    {
        edit(ours);
        edit(&stock);
    }

    // The editor colours the lines in view; the plain text edit is given
    // the same colours.
    void settle()
    {
        const auto *layout = qobject_cast<win_xml_editor_layout *>(ours->document()->documentLayout());
        for (int i = 0; i < 1000 && !layout->laid_out_whole(); ++i)
            QApplication::processEvents();
        QVERIFY(layout->laid_out_whole());
        QApplication::processEvents();
        stock.document()->documentLayout()->documentSize();  // its whole text laid out
        QApplication::processEvents();
        QTextBlock from = ours->document()->begin();
        QTextBlock to = stock.document()->begin();
        for (; from.isValid() && to.isValid(); from = from.next(), to = to.next()) {
            const QVector<QTextLayout::FormatRange> formats = from.layout()->formats();
            if (formats != to.layout()->formats()) {
                to.layout()->setFormats(formats);
                stock.document()->markContentsDirty(to.position(), to.length());
            }
        }
        QApplication::processEvents();
    }

    win_xml_editor editor;
    QTextEdit *ours = nullptr;
    QTextEdit stock;
};

QImage painted(QTextEdit *edit)
{
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    QImage image(edit->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    edit->viewport()->render(&image);
    return image;
}

QString line_places(QTextEdit *edit)
{
    QString places;
    QTextDocument *document = edit->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    QDebug out(&places);
    out << layout->documentSize() << layout->frameBoundingRect(document->rootFrame())
        << edit->horizontalScrollBar()->maximum() << edit->verticalScrollBar()->maximum() << edit->cursorRect();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        out << "\n" << block.blockNumber() << layout->blockBoundingRect(block);
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            out << line.position() << line.width() << line.height() << line.naturalTextWidth() << line.textStart()
                << line.textLength();
        }
    }
    return places;
}

// The cursor's rectangle at every place in the text.
QString cursor_rects(QTextEdit *edit)
{
    QString rects;
    QDebug out(&rects);
    QTextCursor cursor(edit->document());
    for (int position = 0; position < edit->document()->characterCount(); ++position) {
        cursor.setPosition(position);
        out << edit->cursorRect(cursor);
    }
    return rects;
}

QString hits(QTextEdit *edit)
{
    QString found;
    QAbstractTextDocumentLayout *layout = edit->document()->documentLayout();
    const QSizeF size = layout->documentSize();
    for (qreal y = -3; y < size.height() + 6; y += 6.5) {
        found += QString::number(y) + QLatin1Char(':');
        for (const qreal x : {-3.0, 0.0, 3.5, 4.0, 9.25, 40.0, 333.0, 5000.0})
            for (const Qt::HitTestAccuracy accuracy : {Qt::FuzzyHit, Qt::ExactHit})
                found += QLatin1Char(' ') + QString::number(layout->hitTest(QPointF(x, y), accuracy));
        found += QLatin1Char('\n');
    }
    // Points on the boundaries of the lines.
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        for (const qreal y : {rect.top(), rect.bottom()})
            found += QString::number(layout->hitTest(QPointF(20, y), Qt::FuzzyHit)) + QLatin1Char(' ');
    }
    return found;
}

}  // namespace

class tst_win_xml_editor_layout : public QObject {
    Q_OBJECT

private slots:
    void matches_the_toolkits_layout_data();
    void matches_the_toolkits_layout();
    void turns_of_few_long_lines();
    void turns_of_heavy_lines();
};

void tst_win_xml_editor_layout::matches_the_toolkits_layout_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("pieces");  // of the text first set
    QTest::addColumn<bool>("long_lines");
    QTest::addColumn<int>("steps");
    // Two random texts of long lines with the sanitizers, four here.
    for (quint32 seed = 1; seed <= (sanitized_build ? 2u : 4u); ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 600 << true << 24;
    // A text narrower and lower than the view.
    for (const quint32 seed : {5u, 6u})
        QTest::newRow(qPrintable(QStringLiteral("short lines, seed %1").arg(seed))) << seed << 40 << false << 24;
    // A text laid out in parts after it is set, edited and painted in a
    // part not laid out yet.
    QTest::newRow("lines laid out later") << 7u << 9000 << false << 3;
}

void tst_win_xml_editor_layout::matches_the_toolkits_layout()
{
    QFETCH(quint32, seed);
    QFETCH(int, pieces);
    QFETCH(bool, long_lines);
    QFETCH(int, steps);
    QRandomGenerator random(seed);
    const steady_cursor cursor_shown;
    shell_fixture shell;
    edit_pair pair(shell);
    QVERIFY(qobject_cast<win_xml_editor_layout *>(pair.ours->document()->documentLayout()));
    QString text = random_text(random, pieces, long_lines);
    const bool later = pieces > 5000;
    if (later)  // lines of one height: those not laid out yet count as high
        text.remove(QChar(QChar::LineSeparator));
    pair.both([&](QTextEdit *edit) { edit->setPlainText(text); });
    // The toolkit lays a text out bit by bit after it is set; an edit in a
    // part not laid out yet leaves its new lines without a layout there.
    pair.stock.document()->documentLayout()->documentSize();
    if (later) {
        // Before the layout has laid the text out whole: painted far down
        // as it is painted once laid out (here without the editor's
        // colours, which lay out the lines they colour), and edited over
        // lines further down.
        QTextEdit plain;
        plain.setLineWrapMode(QTextEdit::NoWrap);
        plain.document()->setDefaultFont(pair.ours->document()->defaultFont());
        plain.document()->setDefaultTextOption(pair.ours->document()->defaultTextOption());
        auto *layout = new win_xml_editor_layout(plain.document(), plain.viewport());
        plain.document()->setDocumentLayout(layout);
        plain.resize(pair.ours->size());
        plain.show();
        plain.setPlainText(text);
        QVERIFY(!layout->laid_out_whole());
        QScrollBar *down = plain.verticalScrollBar();
        down->setValue(down->maximum() / 2);
        const int shown = down->value();
        const QImage early = painted(&plain);
        const int far = plain.document()->characterCount() * 3 / 4;
        const auto edit_far = [far](QTextEdit *edit) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(far);
            cursor.setPosition(far + 300, QTextCursor::KeepAnchor);
            cursor.insertText(QStringLiteral("<pad\nvalue=\"1\"\n\n"));
        };
        edit_far(&plain);
        for (int i = 0; i < 1000 && !layout->laid_out_whole(); ++i)
            QApplication::processEvents();
        QVERIFY(layout->laid_out_whole());
        down->setValue(shown);
        QVERIFY(painted(&plain) == early);
        pair.both(edit_far);
    }
    pair.settle();

    for (int step = 0; step < steps; ++step) {
        const int length = pair.ours->document()->characterCount() - 1;
        const int at = random.bounded(length + 1);
        const int span = std::min(length - at, random.bounded(40));
        const QString inserted = random_text(random, random.bounded(1, 4), long_lines);
        const int kind = random.bounded(9);
        if (kind == 8 && pair.ours->document()->isUndoAvailable()) {
            pair.both([](QTextEdit *edit) { edit->undo(); });
        } else if (kind == 7) {
            // Taller letters on a few lines: lines of other heights.
            const int line = random.bounded(pair.ours->document()->blockCount());
            pair.both([&](QTextEdit *edit) {
                QTextCursor cursor(edit->document()->findBlockByNumber(line));
                cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                QTextCharFormat tall;
                tall.setFontPointSize(20);
                cursor.mergeCharFormat(tall);
            });
        } else if (kind == 6) {
            pair.editor.resize(pair.editor.size() + QSize(random.bounded(-60, 60), random.bounded(-60, 60)));
            QApplication::processEvents();
            pair.match_size();
        } else if (kind >= 4) {
            // Typed at a place in view.
            pair.both([&](QTextEdit *edit) {
                QTextCursor cursor(edit->document());
                cursor.setPosition(at);
                edit->setTextCursor(cursor);
                edit->ensureCursorVisible();
                QApplication::setActiveWindow(edit->window());
                edit->setFocus();
                QTest::keyClicks(edit, QStringLiteral("a\""));
                QTest::keyClick(edit, kind == 4 ? Qt::Key_Return : Qt::Key_Backspace);
            });
        } else {
            pair.both([&](QTextEdit *edit) {
                QTextCursor cursor(edit->document());
                cursor.setPosition(at);
                cursor.setPosition(at + span, QTextCursor::KeepAnchor);
                cursor.insertText(kind == 0 ? QString() : inserted);
            });
        }
        pair.settle();
        QCOMPARE(pair.ours->viewport()->size(), pair.stock.viewport()->size());
        // The editor colours a typed line as it is typed, the plain text edit
        // only here: the text scrolled along as it was typed may differ.
        pair.both([&](QTextEdit *edit) {
            edit->verticalScrollBar()->setValue(0);
            edit->horizontalScrollBar()->setValue(0);
        });

        // A selection and the cursor somewhere in the text.
        const int end = pair.ours->document()->characterCount() - 1;
        const int anchor = random.bounded(end + 1);
        const int position = random.bounded(end + 1);
        pair.both([&](QTextEdit *edit) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            edit->setTextCursor(cursor);
        });
        pair.settle();
        QCOMPARE(line_places(pair.ours), line_places(&pair.stock));
        QCOMPARE(hits(pair.ours), hits(&pair.stock));
        QCOMPARE(cursor_rects(pair.ours), cursor_rects(&pair.stock));
        for (const int place : {0, 1, 2, 3}) {
            pair.both([&](QTextEdit *edit) {
                QScrollBar *down = edit->verticalScrollBar(), *across = edit->horizontalScrollBar();
                down->setValue(place == 0 ? 0 : place == 1 ? down->maximum() : down->maximum() / 3);
                across->setValue(place < 2 ? 0 : place == 2 ? across->maximum() : across->maximum() / 2);
            });
            pair.settle();
            QVERIFY2(painted(pair.ours) == painted(&pair.stock),
                     qPrintable(QStringLiteral("step %1, scroll place %2").arg(step).arg(place)));
        }
    }
}

// A text set whole of a few hundred long lines is laid out a turn at a time
// as one of many short lines is: no turn lays out all of it.
void tst_win_xml_editor_layout::turns_of_few_long_lines()
{
    QTextEdit edit;
    edit.setLineWrapMode(QTextEdit::NoWrap);
    auto *layout = new win_xml_editor_layout(edit.document(), edit.viewport());
    edit.document()->setDocumentLayout(layout);
    const int line = 8000, lines = 400;
    edit.setPlainText((QString(line - 1, QLatin1Char('a')) + QLatin1Char('\n')).repeated(lines));
    const auto laid_out = [&] {
        int characters = 0;
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
            characters += block.layout()->lineCount() > 0 ? block.length() : 0;
        return characters;
    };
    QVERIFY(!layout->laid_out_whole());
    QVERIFY2(laid_out() <= win_xml_editor_layout::weight_at_a_time + line, qPrintable(QString::number(laid_out())));
    for (int turn = 0; turn < lines && !layout->laid_out_whole(); ++turn)
        QApplication::processEvents();
    QVERIFY(layout->laid_out_whole());
    QCOMPARE(laid_out(), edit.document()->characterCount());
}

// Lines of characters slow to lay out end a turn as their weight does: a
// line of a letter and 300 marks weighs its 302 characters (the line end
// included), one more for each mark and a 24th of its place in the row.
void tst_win_xml_editor_layout::turns_of_heavy_lines()
{
    QTextEdit edit;
    edit.setLineWrapMode(QTextEdit::NoWrap);
    auto *layout = new win_xml_editor_layout(edit.document(), edit.viewport());
    edit.document()->setDocumentLayout(layout);
    const int marks = 300, lines = 600;
    qint64 line_weight = 1 + marks + 1;
    for (int n = 1; n <= marks; ++n)
        line_weight += 1 + n / 24;
    edit.setPlainText((QStringLiteral("a") + QString(marks, QChar(0x301)) + QLatin1Char('\n')).repeated(lines));
    const auto laid_out = [&] {
        int count = 0;
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
            count += block.layout()->lineCount() > 0;
        return count;
    };
    const qint64 most = (win_xml_editor_layout::weight_at_a_time + line_weight - 1) / line_weight;
    QVERIFY2(laid_out() <= most, qPrintable(QStringLiteral("%1 lines, %2 at most").arg(laid_out()).arg(most)));
    QVERIFY(!layout->laid_out_whole());
    QApplication::processEvents();
    QVERIFY2(laid_out() <= 2 * most, qPrintable(QStringLiteral("%1 lines, %2 at most").arg(laid_out()).arg(2 * most)));
    for (int turn = 0; turn < lines && !layout->laid_out_whole(); ++turn)
        QApplication::processEvents();
    QVERIFY(layout->laid_out_whole());
    QCOMPARE(laid_out(), lines + 1);
}

QTEST_MAIN(tst_win_xml_editor_layout)
#include "tst_win_xml_editor_layout.moc"
