// The About box in its two modes: the self-closing start-up splash and the
// Help menu's box with its Ok button.

#include <QtTest>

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
    QElapsedTimer clock;
    clock.start();
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &splash, &QDialog::reject);
    guard.start(5000);
    const int result = splash.exec();
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(result, int(QDialog::Accepted));
    // 30 ticks of 50 ms; the guard would reject after 5 s. The tick timer is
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
    QTimer::singleShot(2000, &about, [&] {
        still_open = about.isVisible();
        picture = shown_picture(&about);
        QLabel *label = about.findChild<QLabel *>();
        // The Ok button sits centred below the picture.
        const int label_centre = label->geometry().center().x();
        const int button_centre = buttons[0]->geometry().center().x();
        if (qAbs(label_centre - button_centre) <= 1 && buttons[0]->y() > label->geometry().bottom())
            buttons[0]->click();
    });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &about, &QDialog::reject);
    guard.start(6000);
    QCOMPARE(about.exec(), int(QDialog::Accepted));
    QVERIFY(still_open);
    QCOMPARE(picture.size(), QSize(400, 470));
    QCOMPARE(QColor(picture.pixel(390, 20)), band_colour());
}

QTEST_MAIN(tst_about_box)
#include "tst_about_box.moc"
