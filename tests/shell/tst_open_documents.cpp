// A project opened in the window: the state File > Open leaves (tabs,
// document lists, menu bar, Project menu, toolbars, the drawing shown) is
// the one the reader leaves when the window switches to every document as
// it is added, for projects of several document orders, and every other
// drawing looks the same when its tab is first shown; the menu bar is
// built, and drawings are shown, a fixed number of times whatever the
// number of documents; a drawing first shown after its fit ran on another
// size (the window hidden, or resized before the tab is shown) looks as if
// fitted on its real size; an Info document's text is laid out only once it
// is shown. Closing a project leaves the window as closing it tab by tab
// from the last did, and takes no step for each document that searches the
// others.

#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolBar>
#include <QtTest>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/window_hooks.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_limits.h"
#include "design/stored/xml_sax_handler.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell_fixture.h"

namespace {

const char head[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                    "<ardvinproject version=\"1.4.5\">\n";

// A sheet with one text far from the origin, an empty sheet, a board with
// one track, an Info document and a document the reader refuses, by the
// letters of order: 'S', 'E', 'B', 'I', 'X'. Names follow the positions.
QByteArray project_text(const QString &order)
{
    QByteArray text = head;
    for (int i = 0; i < order.size(); ++i) {
        const QByteArray name = QByteArray::number(i + 1);
        switch (order.at(i).toLatin1()) {
        case 'S':
            text += "  <document name=\"Sheet " + name
                    + "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" title=\"\" "
                      "docnum=\"\" rev=\"\" date=\"\">\n"
                      "    <text layer=\"Normal\" point1=\"300000,-200000\" text=\"Amplifier\" height=\"10\" "
                      "bold=\"N\" italic=\"N\" textposition=\"R\" />\n  </document>\n";
            break;
        case 'E':
            text += "  <document name=\"Empty " + name
                    + "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" title=\"\" "
                      "docnum=\"\" rev=\"\" date=\"\">\n  </document>\n";
            break;
        case 'B':
            text += "  <document name=\"Board " + name
                    + "\" type=\"pcb\" origin=\"0,0\">\n"
                      "    <node index=\"0\" point=\"-100000,50000\" />\n"
                      "    <node index=\"1\" point=\"250000,90000\" />\n"
                      "    <wire layer=\"CopperTop\" node1=\"0\" node2=\"1\" penwidth=\"1500\" />\n  </document>\n";
            break;
        case 'X':
            text += "  <document name=\"Bad " + name + "\" type=\"none\" />\n";
            break;
        default:
            text += "  <document name=\"Info " + name + "\" type=\"txt\" html=\"&lt;p&gt;Notes&lt;/p&gt;\" />\n";
            break;
        }
    }
    return text + "</ardvinproject>\n";
}

QString write_project(const QString &folder, const QString &order)
{
    const QString path = folder + QStringLiteral("/p.tvn");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(pack_stored_text(project_text(order)));
    return path;
}

// A project of a board, an Info document and that many sheets.
QString write_many_sheets(const QString &folder, int sheets)
{
    return write_project(folder, QStringLiteral("BI") + QString(sheets, QLatin1Char('S')));
}

QStringList menu_titles(win_main *w)
{
    QStringList titles;
    for (QAction *action : w->menuBar()->actions())
        titles << action->text();
    return titles;
}

// The Project menu's entries as the user sees them: "*" marks the checked one.
QStringList project_entries(win_main *w)
{
    emit w->project_menu->aboutToShow();
    QStringList entries;
    for (QAction *action : w->project_menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-")
                                          : action->text() + (action->isChecked() ? QStringLiteral("*") : QString()));
    return entries;
}

// What the user sees of a drawing: the scene point at the viewport's
// centre and the scale (to its last bit).
QString view_of(myGraphicsView *view)
{
    const QPointF centre = view->mapToScene(view->viewport()->rect().center());
    return QStringLiteral("%1 at %2,%3 in %4x%5")
        .arg(view->transform().m11(), 0, 'g', 17)
        .arg(qRound(centre.x()))
        .arg(qRound(centre.y()))
        .arg(view->viewport()->width())
        .arg(view->viewport()->height());
}

// Each drawing as it is first seen: its tab shown in turn (but the tab
// skipped), after the events that follows.
QStringList views_first_seen(win_main *w, int skipped)
{
    QStringList seen;
    for (int i = 0; i < w->tab_widget->count(); ++i) {
        auto *view = qobject_cast<myGraphicsView *>(w->tab_widget->widget(i));
        if (!view || i == skipped)
            continue;
        w->tab_widget->setCurrentIndex(i);
        QCoreApplication::processEvents();
        seen << w->tab_widget->tabText(i) + QLatin1Char(' ') + view_of(view);
    }
    return seen;
}

// Everything of the window that the documents' switches set, in one list;
// of the drawings only the one shown is seen (the others are seen as they
// are first shown, views_first_seen).
QStringList window_state(win_main *w)
{
    QStringList state;
    QTabWidget *tabs = w->tab_widget;
    if (tabs)
        state << QStringLiteral("visible %1 updates %2 current %3")
                     .arg(tabs->isVisible())
                     .arg(tabs->updatesEnabled())
                     .arg(tabs->currentIndex());
    else
        state << QStringLiteral("no tabs, file type %1, %2").arg(file_type).arg(current_view ? "a view" : "no view");
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        QString line = tabs->tabText(i) + QStringLiteral(" kind %1").arg(document_kind_of(page));
        if (auto *view = qobject_cast<myGraphicsView *>(page))
            line += QStringLiteral(" view %1 tool %2 list %3")
                        .arg(page == tabs->currentWidget() ? view_of(view) : QStringLiteral("not shown"))
                        .arg(view->tool)
                        .arg(document_views.indexOf(view));
        else
            line += QStringLiteral(" list %1").arg(text_documents.indexOf(qobject_cast<info_document *>(page)));
        if (page == current_view)
            line += QStringLiteral(" current view");
        if (page == current_info_document)
            line += QStringLiteral(" current editor");
        state << line;
    }
    state << menu_titles(w).join(QLatin1Char(' ')) << project_entries(w).join(QLatin1Char(' '));
    state << QStringLiteral("toolbars %1 %2").arg(w->zoom_toolbar->isVisible()).arg(w->drawing_toolbar->isVisible());
    for (QAction *action : {w->act_actions_pin, w->act_actions_port, w->act_output_gerber, w->act_output_bom,
                            w->act_edit_undo, w->act_edit_redo, w->act_actions_ruler})
        state << action->text() + (action->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
    return state;
}

// Counts the drawings shown.
class views_shown : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<myGraphicsView *>(watched))
            ++count;
        return false;
    }
};

// Delivers the events posted to a document page's widgets (and to those
// alone) and returns their number; with a type, the number of that type
// posted to the page itself.
int deliver_posted_events(QWidget *view, QEvent::Type type = QEvent::None)
{
    class in_view : public QObject {
    public:
        in_view(QWidget *view, QEvent::Type type) : view(view), type(type) {}
        int count = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (type != QEvent::None) {
                count += watched == view && event->type() == type;
                return false;
            }
            for (QObject *o = watched; o; o = o->parent())
                if (o == view) {
                    ++count;
                    break;
                }
            return false;
        }

    private:
        QWidget *view;
        QEvent::Type type;
    } counter(view, type);
    QList<QObject *> objects = view->findChildren<QObject *>();
    objects.prepend(view);
    qApp->installEventFilter(&counter);
    for (QObject *object : qAsConst(objects))
        QCoreApplication::sendPostedEvents(object, 0);
    qApp->removeEventFilter(&counter);
    return counter.count;
}

// The whole window once no file is open: window_state and every action of
// the window, with the title, the modified mark and the current documents.
QStringList closed_window_state(win_main *w)
{
    QStringList state = window_state(w);
    state << w->windowTitle() + (w->isWindowModified() ? QStringLiteral(" modified") : QString())
          << QStringLiteral("central %1, view %2 scene %3 editor %4, lists %5 %6 %7 board %8")
                 .arg(w->centralWidget() ? w->centralWidget()->metaObject()->className() : "none")
                 .arg(current_view != nullptr)
                 .arg(current_scene != nullptr)
                 .arg(current_info_document != nullptr)
                 .arg(document_views.size())
                 .arg(sheet_views.size())
                 .arg(text_documents.size())
                 .arg(board_view != nullptr);
    for (QMenu *menu : w->findChildren<QMenu *>())
        state << QStringLiteral("menu ") + menu->title() + QStringLiteral(" %1").arg(menu->actions().size());
    for (QAction *action : w->findChildren<QAction *>())
        state << action->text()
                     + QStringLiteral(" enabled %1 checked %2 visible %3")
                           .arg(action->isEnabled())
                           .arg(action->isChecked())
                           .arg(action->isVisible());
    for (QToolBar *bar : w->findChildren<QToolBar *>())
        state << bar->windowTitle() + QStringLiteral(" shown %1").arg(bar->isVisible());
    return state;
}

// The close as it used to run: each tab taken out from the last, its
// document the current one while it goes, its scene deleted before its
// view; the emptied tab widget then goes through the window's close.
void close_tab_by_tab(win_main *w)
{
    QTabWidget *tabs = w->tab_widget;
    tabs->hide();
    QObject::disconnect(tabs, nullptr, w, nullptr);
    for (int i = tabs->count() - 1; i >= 0; --i) {
        QWidget *page = tabs->widget(i);
        auto *view = qobject_cast<myGraphicsView *>(page);
        if (view)
            set_current_document(view, view->scene);
        tabs->removeTab(i);
        if (view) {
            QObject::disconnect(&view->undo_stack, nullptr, w, nullptr);
            set_current_document(nullptr, nullptr);
            delete view->scene;
            view->scene = nullptr;
        } else if (auto *info = qobject_cast<info_document *>(page)) {
            QObject::disconnect(info, nullptr, w, nullptr);
            if (QTextEdit *editor = info->made_editor()) {
                QObject::disconnect(editor, nullptr, w, nullptr);
                QObject::disconnect(editor->document(), nullptr, w, nullptr);
            }
            text_documents.removeAll(info);
            if (current_info_document == info)
                current_info_document = nullptr;
        }
        delete page;
    }
    w->close_documents();
}

// The counts an event filter on watched reaches over the open of a project
// of 3 sheets and then of one of 30, in counts.
template <class Filter>
void count_over_opens(shell_fixture &shell, QObject *watched, Filter &filter, QList<int> &counts)
{
    for (int sheets : {3, 30}) {
        const QString path = write_many_sheets(shell.environment.path(), sheets);
        filter.count = 0;
        watched->installEventFilter(&filter);
        const bool read = shell.window->open_file(path);
        watched->removeEventFilter(&filter);
        QVERIFY(read);
        QCOMPARE(shell.window->tab_widget->count(), sheets + 2);
        counts << filter.count;
    }
}

}  // namespace

class tst_open_documents : public QObject {
    Q_OBJECT
private slots:
    void final_state_data();
    void final_state();
    void refused_read_leaves_the_same_window();
    void too_many_documents_refused_before_any_is_made();
    void menu_bar_built_once_per_read();
    void drawings_shown_once_per_read();
    void drawings_read_leave_no_events_queued();
    void drawings_first_seen_fitted_to_their_size_data();
    void drawings_first_seen_fitted_to_their_size();
    void info_documents_laid_out_once_shown();
    void info_documents_read_leave_no_events_queued_and_unfilled();
    void close_leaves_the_window_as_tab_by_tab_data();
    void close_leaves_the_window_as_tab_by_tab();
    void close_searches_no_page_per_document();
};

void tst_open_documents::final_state_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<bool>("toolbars");
    const QStringList graphic{"&File", "&Edit", "&Project", "&Document", "&Output", "&Tools", "&Help"};
    const QStringList info{"&File", "&Edit", "&Project", "&Tools", "&Help"};
    QTest::newRow("sheet first") << "SEBI" << graphic << true;
    QTest::newRow("board first, Info last") << "BSIE" << graphic << true;
    QTest::newRow("Info first") << "ISBE" << info << false;
    QTest::newRow("empty sheet first, Info after the board") << "EBIS" << graphic << true;
}

void tst_open_documents::final_state()
{
    QFETCH(QString, order);
    QFETCH(QStringList, menus);
    QFETCH(bool, toolbars);
    shell_fixture shell;
    win_main *w = shell.window.get();
    w->resize(1000, 700);
    w->show();
    const QString path = write_project(shell.environment.path(), order);
    QVERIFY(w->open_file(path));
    QCoreApplication::processEvents();

    QTabWidget *tabs = w->tab_widget;
    QVERIFY(tabs);
    QVERIFY(tabs->isVisible());
    QVERIFY(tabs->updatesEnabled());
    QCOMPARE(tabs->count(), order.size());
    QCOMPARE(tabs->currentIndex(), 0);
    QStringList names;
    QList<myGraphicsView *> views;
    QList<myGraphicsView *> sheets;
    QList<info_document *> editors;
    for (int i = 0; i < tabs->count(); ++i) {
        names << tabs->tabText(i);
        if (auto *view = qobject_cast<myGraphicsView *>(tabs->widget(i))) {
            views << view;
            if (view->is_schematic)
                sheets << view;
        } else {
            editors << qobject_cast<info_document *>(tabs->widget(i));
        }
    }
    QCOMPARE(document_views, views);
    QCOMPARE(sheet_views, sheets);
    QCOMPARE(text_documents, editors);
    QVERIFY(board_view && !board_view->is_schematic && views.contains(board_view));
    if (order.startsWith(QLatin1Char('I'))) {
        QCOMPARE(current_info_document, editors.first());
        // The drawing last read stays the current one under an Info tab.
        QCOMPARE(current_view, views.last());
    } else {
        QCOMPARE(current_view, views.first());
        QCOMPARE(current_info_document, editors.last());
    }
    QCOMPARE(menu_titles(w), menus);
    QCOMPARE(w->zoom_toolbar->isVisible(), toolbars);
    QCOMPARE(w->drawing_toolbar->isVisible(), toolbars);
    QStringList entries = names;
    entries[0] += QLatin1Char('*');
    entries << QStringLiteral("-") << w->act_project_documents_manager->text();
    QCOMPARE(project_entries(w), entries);
    QCOMPARE(w->windowTitle(), QStringLiteral("p.tvn[*] - Ardvin"));
    QVERIFY(!w->isWindowModified());
    const QStringList opened = window_state(w);
    const QStringList opened_seen = views_first_seen(w, -1);
    shell.destroy();

    // The reader on its own switches to every document as it adds it; in
    // a window just made, like the one above.
    shell_fixture alone;
    alone.window->resize(1000, 700);
    alone.window->show();
    xml_sax_handler reader;
    QVERIFY(reader.parse_file(path, false));
    alone.window->tab_widget->setUpdatesEnabled(true);
    QCoreApplication::processEvents();
    const QStringList read_alone = window_state(alone.window.get());
    QCOMPARE(opened.size(), read_alone.size());
    for (int i = 0; i < opened.size(); ++i)
        QCOMPARE(opened.at(i), read_alone.at(i));
    const QStringList read_alone_seen = views_first_seen(alone.window.get(), -1);
    QCOMPARE(opened_seen.size(), read_alone_seen.size());
    for (int i = 0; i < opened_seen.size(); ++i)
        QCOMPARE(opened_seen.at(i), read_alone_seen.at(i));
}

// A read refused at its fourth document closes the three it had added and
// leaves the window as the reader alone leaves it.
void tst_open_documents::refused_read_leaves_the_same_window()
{
    QStringList states;
    for (bool through_open : {true, false}) {
        shell_fixture shell;
        shell.window->resize(1000, 700);
        shell.window->show();
        const QString path = write_project(shell.environment.path(), QStringLiteral("SBIX"));
        modal_answer box;
        answer_next_modal(&box, QStringLiteral("OK"));
        bool read;
        if (through_open) {
            read = shell.window->open_file(path);
        } else {
            xml_sax_handler reader;
            read = reader.parse_file(path, false);
        }
        QVERIFY(!read);
        QVERIFY(box.answered);
        QVERIFY2(box.text.contains(QStringLiteral("Wrong attribute value (type=none).")), qPrintable(box.text));
        QCOMPARE(file_type, quint8(file_none));
        QVERIFY(!shell.window->tab_widget);
        states << window_state(shell.window.get()).join(QLatin1Char('\n'));
    }
    QCOMPARE(states.first(), states.last());
}

// A project of more documents than it may hold is refused before the window
// makes any of them (it used to make and close thousands first): the
// reader's box for the first document beyond the limit, and the window as a
// read refused at its first document leaves it.
void tst_open_documents::too_many_documents_refused_before_any_is_made()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    w->resize(1000, 700);
    w->show();
    const QString folder = shell.environment.path();
    // Each read over a project open.
    QVERIFY(w->open_file(write_project(folder, QStringLiteral("SBI"))));
    {
        modal_answer box;
        answer_next_modal(&box, QStringLiteral("OK"));
        QVERIFY(!w->open_file(write_project(folder, QStringLiteral("X"))));
        QVERIFY(box.answered);
    }
    const QStringList refused_at_once = closed_window_state(w);
    QVERIFY(w->open_file(write_project(folder, QStringLiteral("SBI"))));
    // Sheets, a board and Info documents, the one beyond the limit a sheet.
    const QString order = QStringLiteral("SEB") + QString(project_documents_max - 3, QLatin1Char('I')) + 'S';
    const QByteArray text = project_text(order);
    const int line = text.left(text.lastIndexOf("<document")).count('\n') + 1;
    const QString path = write_project(folder, order);
    int made = 0;
    {
        const auto add_document = window_hooks.add_document;
        const auto add_info_document = window_hooks.add_info_document;
        const auto restore = qScopeGuard([&] {
            window_hooks.add_document = add_document;
            window_hooks.add_info_document = add_info_document;
        });
        window_hooks.add_document = [&](int kind, const QString &name, view_data *&view, scene_data *&scene) {
            ++made;
            return add_document(kind, name, view, scene);
        };
        window_hooks.add_info_document = [&](const QString &name, const QString &html) {
            ++made;
            return add_info_document(name, html);
        };
        modal_answer box;
        answer_next_modal(&box, QStringLiteral("OK"));
        QVERIFY(!w->open_file(path));
        QVERIFY(box.answered);
        QCOMPARE(box.text, QStringLiteral("File %1\nParse error at line %2 in XML data:\n"
                                          "The project has more than %3 documents.")
                               .arg(path)
                               .arg(line)
                               .arg(project_documents_max));
    }
    QCOMPARE(made, 0);
    QCOMPARE(closed_window_state(w), refused_at_once);
}

void tst_open_documents::menu_bar_built_once_per_read()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    w->show();
    QList<int> counts;
    event_counter added(QEvent::ActionAdded);
    count_over_opens(shell, w->menuBar(), added, counts);
    QCOMPARE(counts.size(), 2);
    QCOMPARE(counts.last(), counts.first());
}

// The open shows no drawing for its first view: only the switches at its
// end show a tab, whatever the number of sheets (each sheet shown took time
// growing with the number of tabs).
void tst_open_documents::drawings_shown_once_per_read()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    w->resize(1000, 700);
    w->show();
    QList<int> counts;
    views_shown shown;
    count_over_opens(shell, qApp, shown, counts);
    QCOMPARE(counts.size(), 2);
    QVERIFY(counts.first() > 0 && counts.last() > 0);
    QCOMPARE(counts.last(), counts.first());
}

// While a project is read, the drawings already read leave nothing in Qt's
// queue of posted events: each new drawing's widgets make Qt search that
// queue, so every event left there made the read take time growing with
// the square of the number of drawings. What they posted is delivered once
// the read has ended, and the window is left as the other tests here check.
void tst_open_documents::drawings_read_leave_no_events_queued()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    w->resize(1000, 700);
    w->show();
    const QString path = write_many_sheets(shell.environment.path(), 12);
    QList<QPointer<myGraphicsView>> read;
    int queued = 0;
    {
        const auto add_document = window_hooks.add_document;
        const auto restore = qScopeGuard([&] { window_hooks.add_document = add_document; });
        window_hooks.add_document = [&](int kind, const QString &name, view_data *&view, scene_data *&scene) {
            // The drawing read last is looked at as the next one is added.
            if (!read.isEmpty() && read.last())
                queued += deliver_posted_events(read.last());
            const bool added = add_document(kind, name, view, scene);
            if (added && current_view)
                read << current_view;
            return added;
        };
        QVERIFY(w->open_file(path));
    }
    QCOMPARE(read.size(), 13);
    QCOMPARE(queued, 0);
    // Each drawing gets, after the read, the queued layout of its scroll
    // bars that it had posted.
    int laid_out = 0;
    for (myGraphicsView *view : qAsConst(read))
        laid_out += deliver_posted_events(view, QEvent::MetaCall) > 0;
    QCOMPARE(laid_out, read.size());
}

void tst_open_documents::drawings_first_seen_fitted_to_their_size_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QSize>("size_at_open");  // empty: the window is hidden
    QTest::addColumn<bool>("reopened");
    QTest::newRow("opened while hidden") << "SEBI" << QSize() << false;
    QTest::newRow("opened while hidden, Info first") << "ISBE" << QSize() << false;
    QTest::newRow("grown after the open") << "SEBI" << QSize(700, 500) << false;
    QTest::newRow("shrunk after the open") << "SEBI" << QSize(1200, 900) << false;
    QTest::newRow("grown after the open, reopened") << "SSBS" << QSize(700, 500) << true;
}

void tst_open_documents::drawings_first_seen_fitted_to_their_size()
{
    // Each drawing whose tab was not shown before the window took its last
    // size is compared, when its tab is first shown, with the same drawing
    // of the same project opened in a window shown at that size.
    QFETCH(QString, order);
    QFETCH(QSize, size_at_open);
    QFETCH(bool, reopened);
    // The window's first size, as the stored geometry gives it at the show.
    shell_fixture reference;
    reference.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(reference.window.get()));
    QCoreApplication::processEvents();
    const QSize final_size = reference.window->size();
    QVERIFY(reference.window->open_file(write_project(reference.environment.path(), order)));
    QCoreApplication::processEvents();
    const int first_tab = reference.window->tab_widget->currentIndex();
    const QStringList expected = views_first_seen(reference.window.get(), size_at_open.isEmpty() ? -1 : first_tab);
    reference.destroy();

    shell_fixture shell;
    win_main *w = shell.window.get();
    const QString path = write_project(shell.environment.path(), order);
    if (size_at_open.isEmpty()) {
        QVERIFY(w->open_file(path));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    } else {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(size_at_open);
        QCoreApplication::processEvents();
        QCOMPARE(w->size(), size_at_open);
        QVERIFY(w->open_file(path));
        if (reopened) {
            QCoreApplication::processEvents();
            w->resize(final_size);
            QCoreApplication::processEvents();
            w->resize(size_at_open);
            QCoreApplication::processEvents();
            QVERIFY(w->open_file(path));
        }
        // The first tab is seen at the size of the open.
        QCoreApplication::processEvents();
        w->resize(final_size);
    }
    QCoreApplication::processEvents();
    QCOMPARE(w->size(), final_size);
    QCOMPARE(w->tab_widget->currentIndex(), first_tab);
    const QStringList seen = views_first_seen(w, size_at_open.isEmpty() ? -1 : first_tab);
    QCOMPARE(seen.size(), expected.size());
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen.at(i), expected.at(i));
    // The board's track lies whole inside its viewport, about its middle.
    const QRect track =
        board_view->mapFromScene(QRectF(QPointF(-100000, 50000), QPointF(250000, 90000))).boundingRect();
    QVERIFY(board_view->viewport()->rect().contains(track));
    QVERIFY(qAbs(track.center().x() - board_view->viewport()->rect().center().x()) <= 2);
    QVERIFY(qAbs(track.center().y() - board_view->viewport()->rect().center().y()) <= 2);
}

// An Info document's text is laid out when its tab is shown, not by the
// read: the layout of a long paragraph is the costly part of showing it.
void tst_open_documents::info_documents_laid_out_once_shown()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    w->resize(1000, 700);
    w->show();
    QVERIFY(w->open_file(write_project(shell.environment.path(), QStringLiteral("SII"))));
    QCoreApplication::processEvents();
    QCOMPARE(w->tab_widget->currentIndex(), 0);
    QCOMPARE(text_documents.size(), 2);
    // Not shown, a document has no editor yet.
    QVERIFY(!text_documents.at(0)->made_editor());
    QVERIFY(!text_documents.at(1)->made_editor());
    w->tab_widget->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QVERIFY(!text_documents.at(0)->made_editor());
    const QTextEdit *shown = text_documents.at(1)->made_editor();
    QVERIFY(shown && shown->isVisible());
    QVERIFY(shown->document()->firstBlock().layout()->lineCount() > 0);
    QCOMPARE(shown->toPlainText(), QStringLiteral("Notes"));
}

// While a project is read, its Info documents, like its drawings, leave
// nothing in Qt's queue of posted events; and none makes its editor (nor
// parses its HTML), not even the last, which the switches at the end of the
// read go through with its tab hidden: each makes its editor and fills it
// when its tab is first shown. A project of many notes opens without making
// an editor for each.
void tst_open_documents::info_documents_read_leave_no_events_queued_and_unfilled()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    w->resize(1000, 700);
    w->show();
    const QString path = write_project(shell.environment.path(), QStringLiteral("S") + QString(12, QLatin1Char('I')));
    QList<QPointer<info_document>> read;
    const int editors_before = info_document::editors_made();
    int queued = 0;
    {
        const auto add_info_document = window_hooks.add_info_document;
        const auto restore = qScopeGuard([&] { window_hooks.add_info_document = add_info_document; });
        window_hooks.add_info_document = [&](const QString &name, const QString &html) {
            if (!read.isEmpty() && read.last())
                queued += deliver_posted_events(read.last());
            const bool added = add_info_document(name, html);
            if (added)
                read << current_info_document;
            return added;
        };
        QVERIFY(w->open_file(path));
    }
    QCOMPARE(read.size(), 12);
    QCOMPARE(queued, 0);
    // No document has an editor before its tab is shown.
    int made = 0;
    for (const info_document *info : qAsConst(read))
        made += info->made_editor() != nullptr;
    QCOMPARE(made, 0);
    QCOMPARE(info_document::editors_made(), editors_before);
    w->tab_widget->setCurrentIndex(w->tab_widget->count() - 1);
    QVERIFY(read.last()->made_editor());
    QCOMPARE(read.last()->made_editor()->toPlainText(), QStringLiteral("Notes"));
    w->tab_widget->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QCOMPARE(read.first()->made_editor()->toPlainText(), QStringLiteral("Notes"));
    QCOMPARE(info_document::editors_made(), editors_before + 2);
    QVERIFY(!w->isWindowModified());
}

void tst_open_documents::close_leaves_the_window_as_tab_by_tab_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("through_open");
    QTest::newRow("sheets, board, Info, first shown") << "SEBI" << 0 << false;
    QTest::newRow("Info first, a sheet shown") << "ISBESI" << 3 << false;
    QTest::newRow("board shown") << "SSBSS" << 2 << false;
    QTest::newRow("Info shown, then opened again") << "SISBI" << 4 << true;
}

void tst_open_documents::close_leaves_the_window_as_tab_by_tab()
{
    QFETCH(QString, order);
    QFETCH(int, current);
    QFETCH(bool, through_open);
    QStringList states;
    for (bool at_once : {true, false}) {
        shell_fixture shell;
        win_main *w = shell.window.get();
        w->resize(1000, 700);
        w->show();
        const QString path = write_project(shell.environment.path(), order);
        QVERIFY(w->open_file(path));
        w->tab_widget->setCurrentIndex(current);
        QCoreApplication::processEvents();
        if (at_once)
            w->close_documents();
        else
            close_tab_by_tab(w);
        QCoreApplication::processEvents();
        QVERIFY(!w->tab_widget);
        QStringList state = closed_window_state(w);
        if (through_open) {
            // The same file opened on the closed window.
            QVERIFY(w->open_file(path));
            QCoreApplication::processEvents();
            state << window_state(w);
        }
        states << state.join(QLatin1Char('\n'));
    }
    QCOMPARE(states.first(), states.last());
}

// Closing a project takes no page out of the tab widget's page stack one
// by one (each was looked for among those left) and builds the menu bar
// the same number of times, whatever the number of documents.
void tst_open_documents::close_searches_no_page_per_document()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    w->show();
    QList<QPair<int, int>> counts;
    for (int sheets : {3, 30}) {
        const QString path = write_many_sheets(shell.environment.path(), sheets);
        QVERIFY(w->open_file(path));
        QCoreApplication::processEvents();
        auto *stack = w->tab_widget->findChild<QStackedWidget *>();
        QVERIFY(stack);
        QCOMPARE(stack->count(), sheets + 2);
        event_counter removed(QEvent::ChildRemoved);
        event_counter added(QEvent::ActionAdded);
        stack->installEventFilter(&removed);
        w->menuBar()->installEventFilter(&added);
        w->file_close();
        w->menuBar()->removeEventFilter(&added);
        QVERIFY(!w->tab_widget);
        QCOMPARE(file_type, quint8(file_none));
        counts << qMakePair(removed.count, added.count);
    }
    QCOMPARE(counts.last(), counts.first());
}

QTEST_MAIN(tst_open_documents)
#include "tst_open_documents.moc"
