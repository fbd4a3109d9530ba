// The Insert Character picker: its grid, tooltips, insertion and the marking
// of the target field.

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

#include "dialog_fixture.h"
#include "dialogs/character_widget.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_unicode_input.h"

namespace {

// Cells are 24 pixels square, ten to a row, numbered from 0 along each row. Index 13 gives column
// 3 and row 1, so the centre is (84, 36).
QPoint cell_centre(int index)
{
    return QPoint(24 * (index % 10) + 12, 24 * (index / 10) + 12);
}

// Sending the event straight to the widget delivers it even when the point lies outside the
// widget, as in a drag that began on it.
void move_over(QWidget *widget, const QPoint &local, Qt::MouseButtons buttons = Qt::NoButton)
{
    const QPoint global = widget->mapToGlobal(local);
    QCursor::setPos(global);
    // A move has no button that caused it, so that argument is NoButton; the buttons held down go
    // in the next one.
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

}  // namespace

// QtTest runs the private slots in order of declaration. It calls initTestCase once before them
// and takes a slot ending in _data as the row source for the test it is named after.
class tst_unicode_input : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { init_dialog_globals(); }

    void window_and_groups();
    void double_click_inserts_data();
    void double_click_inserts();
    void several_characters_one_after_the_other();
    void tooltip_names_the_character();
    void grid_paints_cells_and_characters();
    void field_is_yellow_while_the_picker_exists();
};

void tst_unicode_input::window_and_groups()
{
    QWidget owner;
    win_unicode_input picker(&owner, tool_window_flags(), QPoint(120, 80));
    QCOMPARE(picker.windowTitle(), QStringLiteral("Insert Character"));
    QVERIFY(picker.isModal());
    QVERIFY(picker.windowFlags() & Qt::Tool);
    QCOMPARE(picker.pos(), QPoint(120, 80));
    QVERIFY(picker.electronic_radio->isChecked());
    QCOMPARE(picker.characters->group, 'E');
    QCOMPARE(picker.characters->character_count, 2);
    // Two characters still take a full row: 10 cells of 24 pixels wide, one cell high.
    QCOMPARE(picker.characters->sizeHint(), QSize(240, 24));

    picker.others_radio->click();
    QCOMPARE(picker.characters->group, 'A');
    QCOMPARE(picker.characters->character_count, 4);
    QCOMPARE(picker.characters->sizeHint(), QSize(240, 24));
    picker.electronic_radio->click();
    QCOMPARE(picker.characters->group, 'E');
    QCOMPARE(picker.characters->character_count, 2);
}

// Each row gives the group, the cell, the button and the text expected afterwards. Cell -1 stands
// for the case with "k" selected, and the click then goes to cell 0.
void tst_unicode_input::double_click_inserts_data()
{
    QTest::addColumn<bool>("others");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("expected");

    // The field holds "R1k" with the cursor after "R1", or "k" selected.
    QTest::newRow("ohm") << false << 0 << int(Qt::LeftButton) << QString::fromUtf8("R1Ωk");
    // U+03BC is the Greek letter mu. The micro sign U+00B5 looks the same but would not compare
    // equal.
    QTest::newRow("micro") << false << 1 << int(Qt::LeftButton)
                           << QStringLiteral("R1") + QChar(0x03BC) + QStringLiteral("k");
    QTest::newRow("copyright") << true << 0 << int(Qt::LeftButton) << QString::fromUtf8("R1©k");
    QTest::newRow("registered") << true << 1 << int(Qt::LeftButton) << QString::fromUtf8("R1®k");
    QTest::newRow("cubed") << true << 3 << int(Qt::LeftButton) << QString::fromUtf8("R1³k");
    // The first group has 2 characters and the second 4, so cells 2 and 4 are the first empty
    // ones.
    QTest::newRow("empty electronic cell") << false << 2 << int(Qt::LeftButton) << QStringLiteral("R1k");
    QTest::newRow("empty others cell") << true << 4 << int(Qt::LeftButton) << QStringLiteral("R1k");
    // Cell 10 has its centre at (12, 36), below the single row of 24 pixels.
    QTest::newRow("second row") << false << 10 << int(Qt::LeftButton) << QStringLiteral("R1k");
    QTest::newRow("right button") << false << 0 << int(Qt::RightButton) << QStringLiteral("R1k");
    QTest::newRow("selection replaced") << false << -1 << int(Qt::LeftButton) << QString::fromUtf8("R1Ω");
}

void tst_unicode_input::double_click_inserts()
{
    QFETCH(bool, others);
    QFETCH(int, cell);
    QFETCH(int, button);
    QFETCH(QString, expected);

    // The owner is declared first so that it is destroyed last. The field and the picker are its
    // children on the stack, and each must leave it before its destructor would delete them.
    QWidget owner;
    QLineEdit field(QStringLiteral("R1k"), &owner);
    if (cell < 0)
        field.setSelection(2, 1);
    else
        field.setCursorPosition(2);
    win_unicode_input picker(&owner, tool_window_flags(), QPoint());
    picker.set_lineedit(&field);
    if (others)
        picker.others_radio->click();
    // A simulated double click also sends ordinary presses and releases, so the exact comparison
    // below shows that one double click inserts one character.
    QTest::mouseDClick(picker.characters, Qt::MouseButton(button), Qt::NoModifier, cell_centre(qMax(cell, 0)));
    QCOMPARE(field.text(), expected);
}

void tst_unicode_input::several_characters_one_after_the_other()
{
    QWidget owner;
    QLineEdit field(&owner);
    win_unicode_input picker(&owner, tool_window_flags(), QPoint());
    picker.set_lineedit(&field);
    QTest::mouseDClick(picker.characters, Qt::LeftButton, Qt::NoModifier, cell_centre(1));
    picker.others_radio->click();
    QTest::mouseDClick(picker.characters, Qt::LeftButton, Qt::NoModifier, cell_centre(2));
    QCOMPARE(field.text(), QString(QChar(0x03BC)) + QChar(0x00B2));
}

void tst_unicode_input::tooltip_names_the_character()
{
    QWidget owner;
    QLineEdit field(&owner);
    win_unicode_input picker(&owner, tool_window_flags(), QPoint(50, 50));
    picker.set_lineedit(&field);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    CharacterWidget *grid = picker.characters;
    QVERIFY(grid->hasMouseTracking());

    move_over(grid, cell_centre(0));
    // Tooltips can appear and vanish with a delay, so these checks poll instead of testing once.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString::fromUtf8("<p>Character: <span style=\"font-size: 24pt; font-family: %1\">Ω"
                                                 "</span><p>Unicode: 0x3a9")
                                   .arg(grid->display_font.family()));

    picker.others_radio->click();
    // The tooltip of the former cell may still be visible, so the wait is for the new text and not
    // for visibility.
    move_over(grid, cell_centre(1));
    QTRY_VERIFY(QToolTip::text().endsWith(QStringLiteral("Unicode: 0xae")));

    // Cell 5 is past the 4 characters of this group.
    move_over(grid, cell_centre(5));
    QTRY_VERIFY(!QToolTip::isVisible());

    move_over(grid, cell_centre(3));
    QTRY_VERIFY(QToolTip::isVisible());
    // More than a cell left of or above the grid, dragging with the button down.
    move_over(grid, QPoint(-30, 12), Qt::LeftButton);
    // Integer division truncates toward zero: -30 / 24 is -1, but -12 / 24 is 0, so a point nearer
    // the edge could still pass for column 0.
    QTRY_VERIFY(!QToolTip::isVisible());
    // The tooltip must be back before the next move, or its absence afterwards would prove
    // nothing.
    move_over(grid, cell_centre(3));
    QTRY_VERIFY(QToolTip::isVisible());
    move_over(grid, QPoint(12, -30), Qt::LeftButton);
    QTRY_VERIFY(!QToolTip::isVisible());
    // Hovering and dragging alone insert nothing.
    QCOMPARE(field.text(), QString());
}

void tst_unicode_input::field_is_yellow_while_the_picker_exists()
{
    QWidget owner;
    QLineEdit field(QStringLiteral("10k"), &owner);
    const QColor own = field.palette().color(QPalette::Active, QPalette::Base);
    // If the field were yellow to begin with, the check after the block could not tell whether its
    // colour came back.
    QVERIFY(own != QColor(255, 255, 0));
    {
        // The inner block destroys the picker while the field is still alive, and that is what
        // brings the colour back.
        win_unicode_input picker(&owner, tool_window_flags(), QPoint());
        picker.set_lineedit(&field);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(field.palette().color(group, QPalette::Base), QColor(255, 255, 0));
        field.setCursorPosition(3);
        QTest::mouseDClick(picker.characters, Qt::LeftButton, Qt::NoModifier, cell_centre(0));
    }
    // The colour was read from the Active group, so this relies on the field starting with the
    // same Base in all three groups.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(field.palette().color(group, QPalette::Base), own);
    QCOMPARE(field.text(), QString::fromUtf8("10kΩ"));
}

// Dark pixels inside a cell, its outline left out.
static int dark_pixels_in_cell(const QImage &image, int index)
{
    const int left = 24 * (index % 10), top = 24 * (index / 10);
    int n = 0;
    // For cell 0 this covers x and y from 2 to 22, which skips the outline and the pixels next to
    // it.
    for (int y = top + 2; y < top + 23; ++y)
        for (int x = left + 2; x < left + 23; ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

void tst_unicode_input::grid_paints_cells_and_characters()
{
    QWidget owner;
    win_unicode_input picker(&owner, tool_window_flags(), QPoint());
    CharacterWidget *grid = picker.characters;
    QCOMPARE(grid->size(), QSize(240, 24));
    QImage image(240, 24, QImage::Format_RGB32);
    // Red has a qGray of 87, below the limit of 128, so a cell left unpainted would count as full
    // of dark pixels and fail the checks for 0.
    image.fill(Qt::red);
    grid->render(&image);
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::gray));
    // x = 24 is the left edge of cell 1, and (30, 3) lies inside that cell, in its background.
    QCOMPARE(QColor(image.pixel(24, 10)), QColor(Qt::gray));
    QCOMPARE(QColor(image.pixel(30, 3)), QColor(Qt::white));
    QVERIFY(dark_pixels_in_cell(image, 0) > 0);
    QVERIFY(dark_pixels_in_cell(image, 1) > 0);
    QCOMPARE(dark_pixels_in_cell(image, 2), 0);

    picker.others_radio->click();
    // Filling again removes the first group's picture, so the counts below come from the second
    // rendering alone.
    image.fill(Qt::red);
    grid->render(&image);
    QVERIFY(dark_pixels_in_cell(image, 3) > 0);
    QCOMPARE(dark_pixels_in_cell(image, 4), 0);
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_unicode_input)
#include "tst_unicode_input.moc"
