// Scale steps and their limits, fits, the initial view, the zoom box and its
// entries, panning, the pixel box of a rectangle and the page-size lookup.

#include <QScrollBar>
#include <QtTest>

#include "canvas/view/current_document.h"
#include "canvas/view/zoom.h"
#include "canvas/view/zoom_and_pan.h"
#include "canvas_fixture.h"
#include "design/program/program_state.h"
#include "design/records/object_data.h"

namespace {
// A shown view of a known viewport size.
struct shown_document : test_document {
    // The scroll bars are always shown and the frame is off, so the viewport keeps its size while
    // a test zooms. With bars that come and go, a fit would change the area it was calculated for.
    // The events are processed so that the resize and show have taken effect before a test
    // measures anything.
    explicit shown_document(bool schematic, quint8 type = file_project) : test_document(schematic, type)
    {
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->resize(640, 480);
        view->show();
        QCoreApplication::processEvents();
    }
    // The horizontal scale in pixels per scene unit. At 0.01, a length of 10000 units takes 100
    // pixels.
    double m11() const { return view->transform().m11(); }
    // Maps the first and the last pixel of the viewport to the scene. The last one gives its own
    // top left corner, so the result is up to a pixel smaller than what is really shown, which
    // makes the containment checks slightly strict.
    QRectF visible() const
    {
        const QWidget *p = view->viewport();
        return QRectF(view->mapToScene(QPoint(0, 0)), view->mapToScene(QPoint(p->width() - 1, p->height() - 1)));
    }
};
}  // namespace

class tst_zoom : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        init_canvas_globals();
        // The zoom functions write their percentage to this global box, so it has to exist before
        // a test zooms. A new one per test keeps zoom_base, entries and text from carrying over.
        zoom_box = new Zoom;
    }
    void cleanup()
    {
        delete zoom_box;
        // Reset after the delete so that the global does not point to a destroyed widget between
        // two tests.
        zoom_box = nullptr;
    }

    void zoom_in_stops_at_the_kind_maximum_data();
    void zoom_in_stops_at_the_kind_maximum();
    void zoom_out_stops_before_the_scene_edge();
    void scale_factor_of_zero_or_less_is_refused();
    void percentage_text_data();
    void percentage_text();
    void typed_percentages_data();
    void typed_percentages();
    void fixed_entries_and_fits();
    void entry_list_follows_the_document_data();
    void entry_list_follows_the_document();
    void fits_with_margin();
    void initial_view_data();
    void initial_view();
    void zoom_to_all_and_selection();
    void wheel_zooms_and_never_scrolls();
    void pan_by_a_tenth_of_a_page();
    void screen_box_data();
    void screen_box();
    void page_size_lookup_data();
    void page_size_lookup();
};

void tst_zoom::zoom_in_stops_at_the_kind_maximum_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<double>("limit");
    QTest::newRow("symbol sheet") << true << 0.02;
    QTest::newRow("board") << false << 1.0;
}

void tst_zoom::zoom_in_stops_at_the_kind_maximum()
{
    QFETCH(bool, schematic);
    QFETCH(double, limit);
    shown_document doc(schematic, file_symbol);
    // The start is chosen well below both limits. With the factor of 1.25 that the wheel test
    // measures, the scale would pass 1.0 at the 21st step, so 60 steps are plenty. The result must
    // be the limit itself, not the last full step below it.
    doc.view->setTransform(QTransform::fromScale(0.011, 0.011));
    for (int i = 0; i < 60; ++i)
        zoom_in(doc.view, QGraphicsView::AnchorViewCenter);
    QCOMPARE(doc.m11(), limit);
    QCOMPARE(doc.view->transform().m22(), limit);
}

void tst_zoom::zoom_out_stops_before_the_scene_edge()
{
    shown_document doc(false);
    doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
    double last = doc.m11();
    int steps = 0;
    // The bound of 100 turns a zoom that never stops into a failure instead of an endless loop. A
    // refused step leaves the transform untouched, so comparing the two scales exactly is enough
    // to notice it.
    while (steps < 100) {
        zoom_out(doc.view, QGraphicsView::AnchorViewCenter);
        if (doc.m11() == last)
            break;
        last = doc.m11();
        ++steps;
    }
    // At least one step must succeed; otherwise the test would pass with a zoom_out() that does
    // nothing.
    QVERIFY(steps > 0 && steps < 100);
    QVERIFY(doc.view->sceneRect().contains(doc.visible()));
    // The refused step is refused whole: another 0.8 would show too much.
    const QString text = zoom_box->currentText();
    QVERIFY(!scale_view(doc.view, 0.8));
    QCOMPARE(doc.m11(), last);
    // A marker that no zoom step would write. If the refused step updated the box anyway, the text
    // would change to a percentage.
    zoom_box->setEditText(QStringLiteral("unchanged"));
    zoom_out(doc.view, QGraphicsView::AnchorViewCenter);
    QCOMPARE(zoom_box->currentText(), QStringLiteral("unchanged"));
    Q_UNUSED(text);
}

void tst_zoom::scale_factor_of_zero_or_less_is_refused()
{
    shown_document doc(false);
    doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
    // The last two values need more than a test for zero or less: NaN makes every comparison
    // false, and infinity is greater than zero. Any of the four would ruin the transform, so the
    // scale has to stay as it was.
    for (double f : {0.0, -1.0, qQNaN(), qInf()}) {
        QVERIFY(!scale_view(doc.view, f));
        QCOMPARE(doc.m11(), 0.01);
    }
}

void tst_zoom::percentage_text_data()
{
    QTest::addColumn<double>("scale");
    // The text is the scale times 100 divided by zoom_base, rounded to a whole number. With the
    // base set in the test, about 0.0037795, a scale of 0.05 gives 1322.9 and so 1323%.
    QTest::addColumn<QString>("text");
    QTest::newRow("0.05") << 0.05 << "1323%";
    QTest::newRow("schematic maximum") << 0.02 << "529%";
    QTest::newRow("board maximum") << 1.0 << "26458%";
}

void tst_zoom::percentage_text()
{
    QFETCH(double, scale);
    QFETCH(QString, text);
    shown_document doc(false);
    // The base is fixed here so that the expected texts hold whatever screen the test runs on.
    zoom_box->zoom_base = 96 / 25400.0;
    doc.view->setTransform(QTransform::fromScale(scale, scale));
    update_zoom_text(zoom_box);
    QCOMPARE(zoom_box->currentText(), text);
}

void tst_zoom::typed_percentages_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<QString>("typed");
    // A third value, -1, stands for input that is accepted but capped at the maximum scale.
    QTest::addColumn<double>("percent");  // of zoom_base; 0 when unchanged
    QTest::newRow("plain") << false << "150" << 150.0;
    QTest::newRow("with percent") << false << "150%" << 150.0;
    // The rows from here to the empty text are refused. Valid input is a whole number that does
    // not start with 0, followed by at most one percent sign.
    QTest::newRow("letters") << false << "abc" << 0.0;
    QTest::newRow("fraction") << false << "1.5" << 0.0;
    QTest::newRow("two percent signs") << false << "15%%" << 0.0;
    QTest::newRow("leading zero") << false << "0150" << 0.0;
    QTest::newRow("zero") << false << "0" << 0.0;
    QTest::newRow("negative") << false << "-50" << 0.0;
    QTest::newRow("empty") << false << "" << 0.0;
    // Run on a schematic, where the limit is 0.02. The number itself is valid, so the scale has to
    // go to the limit instead of staying unchanged.
    QTest::newRow("beyond the maximum") << true << "9999999" << -1.0;
}

void tst_zoom::typed_percentages()
{
    QFETCH(bool, schematic);
    QFETCH(QString, typed);
    QFETCH(double, percent);
    shown_document doc(schematic);
    // The start differs from both the limit of 0.02 and 150% of the base, so each of the three
    // outcomes can be told from the others.
    doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
    // Refused text does not stay in the box either: after "abc" it has to show the percentage that
    // belongs to the unchanged 0.01.
    zoom_box->setEditText(typed);
    zoom_box->zoom_change(0);  // the empty first entry: acts as typed
    if (percent > 0)
        QVERIFY(qAbs(doc.m11() - percent / 100 * zoom_box->zoom_base) < 1e-12);
    else if (percent < 0)
        QCOMPARE(doc.m11(), 0.02);
    else
        QCOMPARE(doc.m11(), 0.01);
    // The box shows the real percentage afterwards.
    QCOMPARE(zoom_box->currentText(),
             QString::number(doc.m11() * 100 / zoom_box->zoom_base, 'f', 0) + QLatin1Char('%'));
}

void tst_zoom::fixed_entries_and_fits()
{
    shown_document doc(true, file_symbol);
    doc.view->setTransform(QTransform::fromScale(0.001, 0.001));
    zoom_box->zoom_base = 0.0039;
    zoom_box->clear();
    // The number stored with an entry decides what it does, and the text is for display. Here 110
    // gives half of zoom_base, 114 gives four times it, and 99 has no meaning.
    zoom_box->addItem(QStringLiteral("50%"), 110);
    zoom_box->addItem(QStringLiteral("400%"), 114);
    zoom_box->addItem(QStringLiteral("other"), 99);
    zoom_box->zoom_change(0);
    QVERIFY(qAbs(doc.m11() - 0.5 * 0.0039) < 1e-12);
    // 4 x 0.0039 is within the symbol sheet's limit of 0.02.
    zoom_box->setCurrentIndex(1);
    zoom_box->zoom_change(1);
    QVERIFY(qAbs(doc.m11() - 0.0156) < 1e-12);
    QCOMPARE(zoom_box->currentText(), QStringLiteral("400%"));
    // Capped: the text keeps the entry's.
    zoom_box->zoom_base = 0.01;
    zoom_box->zoom_change(1);
    QCOMPARE(doc.m11(), 0.02);
    QCOMPARE(zoom_box->currentText(), QStringLiteral("400%"));
    const double before = doc.m11();
    // An entry with an unknown number must leave the scale alone.
    zoom_box->zoom_change(2);
    QCOMPARE(doc.m11(), before);
}

void tst_zoom::entry_list_follows_the_document_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("entries");
    // These two entries come first for every kind of document. The page or board entries follow
    // only in project files, because symbols and footprints are edited without a page.
    const QStringList head{"All Objects", "Selected Objects"};
    const QStringList tail{"10%", "25%", "50%", "75%", "100%", "200%", "400%"};
    QTest::newRow("project sheet") << true << int(file_project)
                                   << head + QStringList{"Page", "Page Width", "Page Height"} + tail;
    QTest::newRow("project board") << false << int(file_project)
                                   << head + QStringList{"Board", "Board Width", "Board Height"} + tail;
    QTest::newRow("symbol") << true << int(file_symbol) << head + tail;
    QTest::newRow("footprint") << false << int(file_footprint) << head + tail;
}

void tst_zoom::entry_list_follows_the_document()
{
    QFETCH(bool, schematic);
    QFETCH(int, type);
    QFETCH(QStringList, entries);
    shown_document doc(schematic, quint8(type));
    // The box has to be visible for the press below to open its popup as it does for a user.
    zoom_box->show();
    zoom_box->setEditText(QStringLiteral("123%"));
    // The press is what fills the list to suit the current document, before the popup opens. The
    // popup is closed again at once, because the test needs only the entries.
    QTest::mousePress(zoom_box, Qt::LeftButton);
    zoom_box->hidePopup();
    QStringList got;
    for (int i = 0; i < zoom_box->count(); ++i)
        got << zoom_box->itemText(i);
    QCOMPARE(got, entries);
    // Refilling the list must not lose the percentage in the edit field, although clearing and
    // adding entries to a combo box can change its text.
    QCOMPARE(zoom_box->currentText(), QStringLiteral("123%"));
    // The stored numbers are what zoom_change() acts on, so the first and the last are checked as
    // well. They would show a shift that the texts alone do not.
    QCOMPARE(zoom_box->itemData(0).toInt(), 100);
    QCOMPARE(zoom_box->itemData(zoom_box->count() - 1).toInt(), 114);
}

void tst_zoom::fits_with_margin()
{
    shown_document doc(true);
    const QSize port = doc.view->viewport()->size();
    // Page: the long side decides in a 640 x 480 view; 5 % margins at the sides.
    zoom_page(doc.view);
    // The page is centred on the scene origin: half of 1169289 is 584644, so it starts at -584644.
    // The margin of 58464 on each side is 5 % of the width, and 41338 is 5 % of the height.
    const QRectF page(-584644, -413385, 1169289, 826770);
    const QRectF margin = page.adjusted(-58464, -41338, 58464, 41338);
    QRectF v = doc.visible();
    QVERIFY(v.contains(margin));
    // Containing the margin is only a lower bound, which any view zoomed far out would meet. The 2
    // % allowance makes sure that the fit is also tight.
    QVERIFY(v.width() < margin.width() * 1.02);
    // Page width fits the width whatever the height.
    doc.view->page_height = 10000000;
    // The page is now much taller than the view can show at this scale. A fit that took the height
    // into account would zoom out far beyond the allowed width.
    zoom_page_width(doc.view);
    v = doc.visible();
    QVERIFY(v.left() <= margin.left() && v.right() >= margin.right());
    QVERIFY(v.width() < margin.width() * 1.02);
    // Page height fits the height.
    doc.view->page_height = 826770;
    // The opposite case: a page only 100 wide must not influence the fit to the height.
    doc.view->page_width = 100;
    zoom_page_height(doc.view);
    v = doc.visible();
    QVERIFY(v.top() <= margin.top() && v.bottom() >= margin.bottom());
    QVERIFY(v.height() < margin.height() * 1.02);
    QVERIFY(port.width() > 0);
}

void tst_zoom::initial_view_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("scale");  // 0: fitted to the page
    QTest::newRow("project sheet") << true << int(file_project) << 0.0;
    // The expected scale goes through float because 0.05 as a float is about 0.0500000007.
    // QCOMPARE allows doubles a relative difference of only about 1e-12, so a plain 0.05 would not
    // match.
    QTest::newRow("project board") << false << int(file_project) << double(float(0.05));
    QTest::newRow("symbol") << true << int(file_symbol) << 0.02;
    QTest::newRow("footprint") << false << int(file_footprint) << double(float(0.05));
}

// The test method has the same name as the function it tests and hides it inside the class, which
// is why the call needs the leading colons.
void tst_zoom::initial_view()
{
    QFETCH(bool, schematic);
    QFETCH(int, type);
    QFETCH(double, scale);
    shown_document doc(schematic, quint8(type));
    ::initial_view(doc.view);
    if (scale > 0) {
        QCOMPARE(doc.m11(), scale);
        // The origin has to end up in the middle of the view. Pixel positions are whole numbers,
        // so a distance of up to 2 in x and y together is put down to rounding.
        const QPoint centre = doc.view->mapFromScene(QPointF(0, 0));
        const QPoint middle = doc.view->viewport()->rect().center();
        QVERIFY((centre - middle).manhattanLength() <= 2);
    } else {
        QVERIFY(doc.visible().contains(QRectF(-584644, -413385, 1169289, 826770)));
    }
}

void tst_zoom::zoom_to_all_and_selection()
{
    shown_document doc(false);
    doc.view->zoom_to_all();  // an empty board: the initial view
    QCOMPARE(doc.m11(), double(float(0.05)));
    auto *a = doc.add(new object_data(kind_rectangle));
    // The rectangles are set directly, without geometry, because the fit needs nothing else from
    // the objects. Together they reach from -300000 to 199999 in x and from -10000 to 149999 in y.
    a->rect = QRect(QPoint(100000, 100000), QPoint(199999, 149999));
    auto *b = doc.add(new object_data(kind_rectangle));
    b->rect = QRect(QPoint(-300000, -10000), QPoint(-290000, 0));
    doc.view->zoom_to_all();
    QRectF v = doc.visible();
    // The objects are 500000 wide, so 5 % margins would give -325000 to 225000. The test asks for
    // a little less than that and limits the excess in the next line.
    QVERIFY(v.contains(QRectF(QPointF(-320000, -10000), QPointF(220000, 150000))));
    QVERIFY(v.width() < 540000 * 1.12);
    // An empty selection zooms to all; a selection to itself.
    doc.view->zoom_to_selection();
    // Nothing is selected yet, so the visible width must be the same as after zoom_to_all().
    QVERIFY(qAbs(doc.visible().width() - v.width()) < 1);
    a->set_selected(1);
    // Marks the stored selection rectangle as out of date, so that the zoom works with the
    // rectangle that was set by hand above.
    doc.view->selection_rect_stale = 1;
    doc.view->zoom_to_selection();
    v = doc.visible();
    // The selected object is 100000 by 50000. Margins of 5 % add 5000 at each side and 2500 at the
    // top and bottom, which gives exactly these corners.
    QVERIFY(v.contains(QRectF(QPointF(95000, 97500), QPointF(205000, 152500))));
    QVERIFY(v.width() < 110000 * 1.02);
}

void tst_zoom::wheel_zooms_and_never_scrolls()
{
    shown_document doc(false);
    doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
    const QPoint at(100, 100);
    // An angle delta of 120 is one notch of an ordinary mouse wheel, and the pixel delta stays
    // empty. The event goes to the viewport, because that is the widget under the pointer in a
    // scroll area.
    QWheelEvent up(QPointF(at), QPointF(doc.view->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(doc.view->viewport(), &up);
    // One notch up multiplies the scale by 1.25. The notch down multiplies it by 0.8, the exact
    // inverse, so the pair returns to 0.01.
    QCOMPARE(doc.m11(), 0.0125);
    QWheelEvent down(QPointF(at), QPointF(doc.view->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(doc.view->viewport(), &down);
    QCOMPARE(doc.m11(), 0.01);
}

void tst_zoom::pan_by_a_tenth_of_a_page()
{
    shown_document doc(false);
    doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
    QScrollBar *v = doc.view->verticalScrollBar();
    QScrollBar *h = doc.view->horizontalScrollBar();
    v->setValue(0);
    h->setValue(0);
    // A tenth of 95 is 9 in whole numbers. The page step is set by hand because it otherwise
    // follows from the size of the viewport.
    v->setPageStep(95);
    h->setPageStep(95);
    pan_down(doc.view);
    QCOMPARE(v->value(), 9);
    pan_up(doc.view);
    pan_up(doc.view);
    // From 9, two steps up lead to -9. The range of the scroll bar has to reach below zero for
    // this, as the scene extends to both sides of the origin.
    QCOMPARE(v->value(), -9);
    pan_right(doc.view);
    QCOMPARE(h->value(), 9);
    pan_left(doc.view);
    QCOMPARE(h->value(), 0);
    // A tenth of 9 rounds down to 0, so with such a small page step the view does not move at all.
    h->setPageStep(9);
    pan_right(doc.view);
    QCOMPARE(h->value(), 0);
}

void tst_zoom::screen_box_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("box");  // at scale 0.01, scene (0, 0) at the viewport's (320, 240)
    // A null rectangle has nothing to frame and must give a null box, not one of the minimum size.
    QTest::newRow("null") << QRect(0, 0, 0, 0) << QRect();
    // A single unit is far less than a pixel at this scale. The box never gets smaller than 7
    // pixels on either side of its centre, here 320 - 7 = 313 to 327.
    QTest::newRow("one unit") << QRect(0, 0, 1, 1) << QRect(QPoint(313, 233), QPoint(327, 247));
    // The minimum applies to each direction separately. The width of 20000 units makes 200 pixels,
    // 100 on each side of the centre, while the height of 1000 makes only 10 pixels and is raised
    // to the minimum.
    QTest::newRow("wide") << QRect(QPoint(-10000, -500), QPoint(9999, 499))
                          << QRect(QPoint(313 - 93, 233), QPoint(327 + 93, 247));
    // The centre in x is about 5499, 55 pixels to the right of 320, hence 375. The height of 8000
    // units makes 80 pixels, 40 on each side of 240.
    QTest::newRow("tall, off centre") << QRect(QPoint(5000, -4000), QPoint(5999, 3999))
                                      << QRect(QPoint(375 - 7, 240 - 40), QPoint(375 + 7, 240 + 40));
}

void tst_zoom::screen_box()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, box);
    shown_document doc(false);
    doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
    doc.view->centerOn(0, 0);
    // The real position of the origin depends on the viewport size and on rounding in centerOn(),
    // so the expected box is shifted by the measured difference.
    const QPoint offset = doc.view->mapFromScene(QPointF(0, 0)) - QPoint(320, 240);
    const QRect got = item_screen_box(doc.view, rect);
    QCOMPARE(got.isNull(), box.isNull());
    if (!box.isNull())
        QCOMPARE(got, box.translated(offset));
    // The centre sum of far corners does not overflow.
    const QRect far = item_screen_box(doc.view, 1999990000 / 1000, 1999990, 2000000, 2000000);
    QVERIFY(!far.isNull());
}

void tst_zoom::page_size_lookup_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // The index is the place of the size in the program's list of pages, and 30 is the answer when
    // no size matches.
    QTest::addColumn<int>("index");
    QTest::newRow("A4 landscape") << 1169289 << 826770 << 3;
    // Width and height are swapped compared with the row above, and the index must be the same:
    // the lookup ignores the orientation.
    QTest::newRow("A4 portrait") << 826770 << 1169289 << 3;
    QTest::newRow("Letter") << 1100000 << 850000 << 20;
    QTest::newRow("A1") << 3311017 << 2338578 << 0;
    QTest::newRow("odd") << 1000 << 2000 << 30;
}

void tst_zoom::page_size_lookup()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, index);
    // The lookup reads just the two page fields of the view, so a document that is never shown is
    // enough here.
    test_document doc(true);
    doc.view->page_width = w;
    doc.view->page_height = h;
    QCOMPARE(page_size_index(doc.view), index);
}

// The views and the zoom box are widgets and need a QApplication before the first one is created.
// The main() made by this macro provides it when Qt Widgets is in use.
QTEST_MAIN(tst_zoom)
#include "tst_zoom.moc"
