// The project's document tabs: a switch does as much work with a thousand
// documents as with ten, and the tab bar looks as Qt's own tab bar does.

#include <QtTest>

#include <QProxyStyle>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/stored/stored_file.h"
#include "shell/document_tab_bar.h"
#include "shell/document_tabs.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell_fixture.h"

namespace {

// Fusion, counting what it is asked for the tab bar's tabs (QTabBar asks
// for the text rectangle of each tab it sets up) and for the widgets of
// the pages (their size hints ask for the scroll bars' metrics).
class counting_style : public QProxyStyle {
public:
    counting_style() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) {}

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element == SE_TabBarTabText && widget == watched_bar)
            ++tabs_set_up;
        note(widget);
        return QProxyStyle::subElementRect(element, option, widget);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        note(widget);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        note(widget);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    const QWidget *watched_bar = nullptr;
    const QWidget *stack = nullptr;
    mutable int tabs_set_up = 0;
    mutable QSet<const QWidget *> pages_asked;

private:
    // The page of the stack that the widget is on, if any.
    void note(const QWidget *widget) const
    {
        for (const QWidget *w = widget; w && stack; w = w->parentWidget())
            if (w->parentWidget() == stack) {
                pages_asked.insert(w);
                return;
            }
    }
};

// A page that counts how often it is asked for its size hints.
class probe_page : public QWidget {
public:
    QSize sizeHint() const override
    {
        ++asked;
        return QWidget::sizeHint();
    }
    QSize minimumSizeHint() const override
    {
        ++asked;
        return QWidget::minimumSizeHint();
    }
    mutable int asked = 0;
};

// The window's style for the length of a test.
struct style_in_use {
    counting_style *style = new counting_style;
    style_in_use() { QApplication::setStyle(style); }
    ~style_in_use() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion"))); }
};

// A project of that many empty sheets, or Info documents, read from its
// file and shown.
void open_documents(shell_fixture &shell, int documents, bool notes)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                      "<ardvinproject version=\"1.4.5\">\n";
    for (int i = 1; i <= documents; ++i) {
        const QByteArray number = QByteArray::number(i);
        if (notes)
            text += "  <document name=\"Info " + number + "\" type=\"txt\" html=\"&lt;p&gt;Notes&lt;/p&gt;\" />\n";
        else
            text += "  <document name=\"Schematic " + number
                    + "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" "
                      "title=\"\" docnum=\"\" rev=\"\" date=\"\">\n  </document>\n";
    }
    text += "</ardvinproject>\n";
    const QString path = shell.environment.path() + QStringLiteral("/documents.tvn");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pack_stored_text(text));
    file.close();
    win_main *w = shell.window.get();
    w->resize(1000, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->open_file(path));
    QCoreApplication::processEvents();
}

void open_sheets(shell_fixture &shell, int documents)
{
    open_documents(shell, documents, false);
}

// A tab widget of the kind with blank pages under the tabs of the window's,
// of its font and size, shown, and scrolled by making the tabs current in
// turn.
template <class Tabs>
std::unique_ptr<QTabWidget> copy_of(const QTabWidget *tabs, const QList<int> &currents, bool enabled)
{
    std::unique_ptr<QTabWidget> copy = std::make_unique<Tabs>();
    copy->setFont(tabs->font());
    copy->setIconSize(tabs->iconSize());
    for (int i = 0; i < tabs->count(); ++i)
        copy->addTab(new QWidget, tabs->tabIcon(i), tabs->tabText(i));
    copy->resize(tabs->size());
    copy->show();
    for (int current : currents)
        copy->setCurrentIndex(current);
    copy->tabBar()->setEnabled(enabled);
    QCoreApplication::processEvents();
    return copy;
}

QImage picture_of(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class tst_document_tabs : public QObject {
    Q_OBJECT
private slots:
    void switch_work_stays_with_the_documents();
    void tab_bar_looks_as_qt_paints_it_data();
    void tab_bar_looks_as_qt_paints_it();
    void hints_and_updates_follow_the_pages();
    void note_first_shown_leaves_the_tabs_as_they_are();
};

// Over a switch between two sheets, with 10 documents and with 1,000: the
// tabs the bar sets up are those it shows, no page but the two asks the
// style anything (the minimum size of the window asked every page), and
// the pages not shown keep their updates off (the stack turned the
// updates of every page and its children off and on again).
void tst_document_tabs::switch_work_stays_with_the_documents()
{
    QList<int> tabs_set_up;
    for (int documents : {10, 1000}) {
        style_in_use style;
        shell_fixture shell;
        open_sheets(shell, documents);
        win_main *w = shell.window.get();
        QCOMPARE(w->tab_widget->count(), documents);
        QTabBar *bar = w->tab_widget->tabBar();
        style.style->watched_bar = bar;
        style.style->stack = w->tab_widget->widget(0)->parentWidget();
        QVERIFY(style.style->stack);
        // A page never shown, in a tab of its own at the end.
        auto *probe = new probe_page;
        w->tab_widget->addTab(probe, QStringLiteral("Probe"));
        const auto remove_probe = qScopeGuard([w, probe] {
            w->tab_widget->removeTab(w->tab_widget->indexOf(probe));
            delete probe;
        });
        w->tab_widget->setCurrentIndex(4);
        QCoreApplication::processEvents();
        probe->asked = 0;

        style.style->tabs_set_up = 0;
        style.style->pages_asked.clear();
        w->tab_widget->setCurrentIndex(6);
        w->tab_widget->currentWidget()->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(w->tab_widget->currentIndex(), 6);

        tabs_set_up << style.style->tabs_set_up;
        QSet<const QWidget *> others = style.style->pages_asked;
        others.remove(w->tab_widget->widget(4));
        others.remove(w->tab_widget->widget(6));
        QCOMPARE(others.size(), 0);
        QCOMPARE(probe->asked, 0);
        int hidden_with_updates = 0;
        for (int i = 0; i < w->tab_widget->count(); ++i)
            if (i != 6 && w->tab_widget->widget(i)->updatesEnabled())
                ++hidden_with_updates;
        QCOMPARE(hidden_with_updates, 0);
        QVERIFY(w->tab_widget->currentWidget()->updatesEnabled());
    }
    // The bar shows about the same tabs either way (6 of them at this
    // width); it set up all 1,000, twice, before.
    QVERIFY2(tabs_set_up[1] <= tabs_set_up[0] + 8 && tabs_set_up[1] < 40,
             qPrintable(QStringLiteral("%1 and %2").arg(tabs_set_up[0]).arg(tabs_set_up[1])));
}

void tst_document_tabs::tab_bar_looks_as_qt_paints_it_data()
{
    QTest::addColumn<int>("documents");
    QTest::addColumn<QList<int>>("currents");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("3 tabs, the first") << 3 << QList<int>{0} << true;
    QTest::newRow("3 tabs, the last") << 3 << QList<int>{2} << true;
    QTest::newRow("8 tabs, just past the bar") << 8 << QList<int>{7, 0} << true;
    QTest::newRow("40 tabs, the first") << 40 << QList<int>{0} << true;
    QTest::newRow("40 tabs, scrolled to the middle") << 40 << QList<int>{20} << true;
    QTest::newRow("40 tabs, to the end and back") << 40 << QList<int>{39, 30} << true;
    QTest::newRow("40 tabs, the last") << 40 << QList<int>{39} << true;
    QTest::newRow("40 tabs, disabled") << 40 << QList<int>{25} << false;
    QTest::newRow("1000 tabs, near the end") << 1000 << QList<int>{500, 997} << true;
}

// The window's tabs in the document tab widget against a plain QTabWidget
// of the same tabs, pixel for pixel: the texts, the current tab, the
// scroll buttons, the tears and the frame.
void tst_document_tabs::tab_bar_looks_as_qt_paints_it()
{
    QFETCH(int, documents);
    QFETCH(QList<int>, currents);
    QFETCH(bool, enabled);
    shell_fixture shell;
    open_sheets(shell, documents);
    win_main *w = shell.window.get();
    QTabBar *bar = w->tab_widget->tabBar();
    QVERIFY(qobject_cast<document_tab_bar *>(bar));
    for (int current : currents)
        w->tab_widget->setCurrentIndex(current);
    QCoreApplication::processEvents();
    // Both drawn from the same state: the scrolling follows the way there.
    const auto ours_copy = copy_of<document_tabs>(w->tab_widget, currents, enabled);
    const auto qt_copy = copy_of<QTabWidget>(w->tab_widget, currents, enabled);
    QCOMPARE(ours_copy->tabBar()->tabRect(0), qt_copy->tabBar()->tabRect(0));
    QCOMPARE(ours_copy->currentIndex(), bar->currentIndex());
    QCOMPARE(ours_copy->tabBar()->objectName(), qt_copy->tabBar()->objectName());
    const QImage ours = picture_of(ours_copy.get());
    const QImage qt = picture_of(qt_copy.get());
    QCOMPARE(ours.size(), qt.size());
    int differing = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            differing += ours.pixel(x, y) != qt.pixel(x, y);
    QCOMPARE(differing, 0);
    // The bar did not paint them all (one over the few shown is the tear).
    if (documents == 1000)
        QVERIFY(static_cast<document_tabs *>(ours_copy.get())->document_bar()->last_paint_tab_options() < 30);
}

// The page switched to has its updates on, with all its children, each
// time it is shown again; the size hints kept are QTabWidget's at every
// step (switches, a zoom, a new Info document shown, a tab closed).
void tst_document_tabs::hints_and_updates_follow_the_pages()
{
    shell_fixture shell;
    open_sheets(shell, 30);
    win_main *w = shell.window.get();
    QTabWidget *tabs = w->tab_widget;
    const auto hints_are_qts = [tabs] {
        QCOMPARE(tabs->minimumSizeHint(), tabs->QTabWidget::minimumSizeHint());
        QCOMPARE(tabs->sizeHint(), tabs->QTabWidget::sizeHint());
        QCOMPARE(tabs->tabBar()->sizeHint(), tabs->tabBar()->QTabBar::sizeHint());
        QCOMPARE(tabs->tabBar()->minimumSizeHint(), tabs->tabBar()->QTabBar::minimumSizeHint());
    };
    for (int i : {5, 29, 5, 0}) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        QWidget *page = tabs->currentWidget();
        QVERIFY(page->isVisible());
        QVERIFY(page->updatesEnabled());
        for (QWidget *child : page->findChildren<QWidget *>())
            if (!child->isWindow())
                QVERIFY2(child->updatesEnabled(), qPrintable(child->metaObject()->className()));
        hints_are_qts();
    }
    current_view->scale(8, 8);
    QCoreApplication::processEvents();
    hints_are_qts();
    w->create_document(document_info, QStringLiteral("Notes"));
    QCoreApplication::processEvents();
    QCOMPARE(tabs->currentIndex(), tabs->count() - 1);
    hints_are_qts();
    // A longer name, a larger font, larger icons.
    tabs->setTabText(2, QStringLiteral("A name much longer than any other"));
    QCoreApplication::processEvents();
    hints_are_qts();
    QFont font = tabs->font();
    font.setPointSize(font.pointSize() + 6);
    tabs->setFont(font);
    QCoreApplication::processEvents();
    hints_are_qts();
    tabs->setIconSize(QSize(40, 40));
    QCoreApplication::processEvents();
    hints_are_qts();
    // Closing a tab shows the first one, updates on.
    w->delete_document(3);
    QCoreApplication::processEvents();
    QVERIFY(tabs->currentWidget()->updatesEnabled());
    QCOMPARE(tabs->currentIndex(), 0);
    hints_are_qts();
}

// A note first shown is put into its editor, which marks it changed and
// then unchanged: its tab is left as it is, the tabs are not laid out
// again (each layout measured every tab's text), the window stays
// unmodified; a change to the note then marks its tab at once.
void tst_document_tabs::note_first_shown_leaves_the_tabs_as_they_are()
{
    for (int documents : {10, 300}) {
        shell_fixture shell;
        open_documents(shell, documents, true);
        win_main *w = shell.window.get();
        auto *tabs = qobject_cast<document_tabs *>(w->tab_widget);
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), documents);
        int layouts = 0;
        connect(tabs->document_bar(), &document_tab_bar::layout_changed, [&layouts] { ++layouts; });
        bool switching_seen = false;
        connect(tabs, &QTabWidget::currentChanged, [&] { switching_seen = tabs->switching(); });
        tabs->setCurrentIndex(5);
        QCoreApplication::processEvents();
        QVERIFY(switching_seen);
        QVERIFY(!tabs->switching());
        QCOMPARE(layouts, 0);
        QCOMPARE(tabs->tabText(5), QStringLiteral("Info 6"));
        QVERIFY(!w->isWindowModified());

        QTextEdit *editor = qobject_cast<info_document *>(tabs->widget(5))->made_editor();
        QVERIFY(editor);
        for (QWidget *child : tabs->widget(5)->findChildren<QWidget *>())
            QVERIFY(child->isWindow() || child->updatesEnabled());
        QVERIFY(editor->toPlainText().contains(QStringLiteral("Notes")));
        editor->textCursor().insertText(QStringLiteral("More "));
        QCOMPARE(tabs->tabText(5), QStringLiteral("Info 6*"));
        QVERIFY(w->isWindowModified());
        editor->document()->undo();
        QCOMPARE(tabs->tabText(5), QStringLiteral("Info 6"));
        QVERIFY(!w->isWindowModified());
    }
}

QTEST_MAIN(tst_document_tabs)
#include "tst_document_tabs.moc"
