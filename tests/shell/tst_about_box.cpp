// The About box in its two modes: the self-closing start-up splash and the
// Help menu's box with its Ok button.

#include <QtTest>

#include <functional>

#include <QLabel>
#include <QPushButton>

#include "dialogs/init_resources.h"
#include "shell/win_help_about.h"
#include "shell_fixture.h"
#include "support/test_support.h"

namespace {

QImage shown_picture(QDialog *dialog)
{
    QLabel *label = dialog->findChild<QLabel *>();
    return label && label->pixmap() ? label->pixmap()->toImage() : QImage();
}

QColor band_colour()
{
    const QImage maker(QStringLiteral(":/Resources/about_maker.png"));
    return QColor(maker.pixel(1, 1));
}

// Runs an action once, at the given timer event of a dialog: the dialogs
// tick every 50 ms, so the tests wait for ticks, not for a time, however
// slowly the machine runs.
class at_tick : public QObject {
public:
    at_tick(QDialog *dialog, int tick, std::function<void()> action) : tick(tick), action(std::move(action))
    {
        dialog->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && ++seen == tick)
            action();
        return false;
    }

private:
    int tick;
    int seen = 0;
    std::function<void()> action;
};

}  // namespace

class tst_about_box : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void splash_closes_itself();
    void about_box_waits_for_ok();
};

void tst_about_box::initTestCase()
{
    init_resources();
    program_version = QStringLiteral("1.4.5");
}

void tst_about_box::splash_closes_itself()
{
    main_window = nullptr;
    win_help_about splash(nullptr, Qt::SplashScreen);
    QVERIFY(!QImage(QStringLiteral(":/Resources/about_maker.png")).isNull());
    QVERIFY(!QImage(QStringLiteral(":/Resources/about_logo.png")).isNull());
    QVERIFY(splash.findChildren<QPushButton *>().isEmpty());
    QCOMPARE(splash.windowTitle(), QStringLiteral("About"));
    QVERIFY(splash.isModal());
    QVERIFY(splash.windowFlags() & Qt::SplashScreen);
    QCOMPARE(splash.findChild<QLabel *>()->size(), QSize(400, 470));

    event_counter counter(QEvent::Timer);
    splash.installEventFilter(&counter);
    // A splash that stays open past its ticks is rejected at the next one.
    at_tick guard(&splash, 31, [&] { splash.reject(); });
    QElapsedTimer clock;
    clock.start();
    const int result = splash.exec();
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(result, int(QDialog::Accepted));
    // 30 ticks of 50 ms; the guard would reject at a 31st. The tick timer is
    // a coarse one, which may come up to 5 % early.
    QCOMPARE(counter.count, 30);
    QVERIFY2(elapsed >= 30 * 50 * 95 / 100, qPrintable(QString::number(elapsed)));

    const QImage picture = shown_picture(&splash);
    QCOMPARE(picture.size(), QSize(400, 470));
    // The two bands take the maker logo's pixel (1, 1); the dialog around
    // the picture is that colour made darker.
    QCOMPARE(QColor(picture.pixel(390, 20)), band_colour());
    QCOMPARE(QColor(picture.pixel(390, 320)), band_colour());
    QCOMPARE(QColor(picture.pixel(5, 460)), band_colour());
    QCOMPARE(splash.palette().color(QPalette::Active, QPalette::Window), band_colour().darker(150));
    QCOMPARE(splash.palette().color(QPalette::Inactive, QPalette::Window), band_colour().darker(150));
    // Between the bands the picture is white where nothing is drawn.
    QCOMPARE(QColor(picture.pixel(5, 250)), QColor(Qt::white));
}

void tst_about_box::about_box_waits_for_ok()
{
    shell_fixture shell;
    win_help_about about(shell.window.get(), Qt::SplashScreen);
    const QList<QPushButton *> buttons = about.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0]->text(), QStringLiteral("Ok"));

    bool still_open = false;
    QImage picture;
    // Well past the 30 ticks after which the splash closes itself.
    at_tick check(&about, 40, [&] {
        still_open = about.isVisible();
        picture = shown_picture(&about);
        QLabel *label = about.findChild<QLabel *>();
        // The Ok button sits centred below the picture.
        const int label_centre = label->geometry().center().x();
        const int button_centre = buttons[0]->geometry().center().x();
        if (qAbs(label_centre - button_centre) <= 1 && buttons[0]->y() > label->geometry().bottom())
            buttons[0]->click();
    });
    at_tick guard(&about, 41, [&] {
        if (about.isVisible())
            about.reject();
    });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
    QVERIFY(still_open);
    QCOMPARE(picture.size(), QSize(400, 470));
    QCOMPARE(QColor(picture.pixel(390, 20)), band_colour());
}

QTEST_MAIN(tst_about_box)
#include "tst_about_box.moc"
