// The program's start-up, each run in its own process: the refusal without
// the font folder, the splash before the main window with SIGXFSZ ignored,
// and the geometry kept from one run to the next.

#include <QtTest>

#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct run_result {
    QStringList lines;
    int exit_code = -1;
    QString line(const QString &kind) const
    {
        for (const QString &l : lines)
            if (l.startsWith(kind + QLatin1Char('|')))
                return l;
        return QString();
    }
};

// Runs the start-up in the folder with the settings under config.
run_result run_program(const QString &folder, const QString &config, const QStringList &arguments = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(START_PROBE), arguments);
    run_result result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return result;
}

QString read_text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class tst_start_up : public QObject {
    Q_OBJECT
private slots:
    void refuses_without_font_folder();
    void splash_then_main_window_data();
    void splash_then_main_window();
    void remembers_geometry();
};

void tst_start_up::refuses_without_font_folder()
{
    QTemporaryDir folder, config;
    QDir(folder.path()).mkpath(QStringLiteral("Library/SDT"));
    const run_result run = run_program(folder.path(), config.path());
    QCOMPARE(run.exit_code, 0);
    const QString expected =
        QStringLiteral("BOX|Ardvin|Can't load internal vector font in:\\n%1/Internal_Vector_Font|%2|no parent")
            .arg(QDir(folder.path()).canonicalPath())
            .arg(int(QMessageBox::Critical));
    QCOMPARE(run.line(QStringLiteral("BOX")), expected);
    QVERIFY(run.line(QStringLiteral("SPLASH")).isEmpty());
    QVERIFY(run.line(QStringLiteral("WINDOW")).isEmpty());
    QCOMPARE(run.line(QStringLiteral("EXIT")), QStringLiteral("EXIT|0"));
    // Nothing touched the settings store.
    QVERIFY(!QFile::exists(config.path() + QStringLiteral("/Darmo/Ardvin.conf")));
}

void tst_start_up::splash_then_main_window_data()
{
    QTest::addColumn<QStringList>("glyphs");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("empty font folder") << QStringList{} << QStringList{};
    QTest::newRow("a glyph, a file named on the command line") << QStringList{"003F.chr"} << QStringList{"some.tvn"};
}

void tst_start_up::splash_then_main_window()
{
    QFETCH(QStringList, glyphs);
    QFETCH(QStringList, arguments);
    QTemporaryDir folder, config;
    QDir(folder.path()).mkpath(QStringLiteral("Internal_Vector_Font"));
    for (const QString &glyph : glyphs) {
        QFile file(folder.path() + QStringLiteral("/Internal_Vector_Font/") + glyph);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("10\n2;-8;8;-8\n");
    }
    const run_result run = run_program(folder.path(), config.path(), arguments);
    QCOMPARE(run.exit_code, 0);
    QVERIFY(run.line(QStringLiteral("BOX")).isEmpty());
    QCOMPARE(run.line(QStringLiteral("SPLASH")), QStringLiteral("SPLASH|buttons=0|main_window=none|window_visible=0"));
    const QString window = run.line(QStringLiteral("WINDOW"));
    QVERIFY2(window.startsWith(QStringLiteral("WINDOW|Ardvin|&File,&Tools,&Help|file_type=0|maximized=1|")),
             qPrintable(window));
    QVERIFY(run.lines.indexOf(run.line(QStringLiteral("SPLASH"))) < run.lines.indexOf(window));
    // A write past the file-size limit fails and is reported instead of
    // ending the program.
    QCOMPARE(run.line(QStringLiteral("SIGXFSZ")), QStringLiteral("SIGXFSZ|ignored"));
    QCOMPARE(run.line(QStringLiteral("EXIT")), QStringLiteral("EXIT|0"));
    // The first run on an empty store leaves the maximized window's marks.
    const QString stored = read_text(config.path() + QStringLiteral("/Darmo/Ardvin.conf"));
    QVERIFY2(stored.contains(QStringLiteral("win_size=@Size(0 0)")), qPrintable(stored));
    QVERIFY(stored.contains(QStringLiteral("win_state=@ByteArray(")));
}

void tst_start_up::remembers_geometry()
{
    QTemporaryDir folder, config;
    QDir(folder.path()).mkpath(QStringLiteral("Internal_Vector_Font"));
    QDir(config.path()).mkpath(QStringLiteral("Darmo"));
    {
        QFile file(config.path() + QStringLiteral("/Darmo/Ardvin.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nwin_size=@Size(800 600)\nwin_pos=@Point(40 50)\n");
    }
    run_result run = run_program(folder.path(), config.path());
    QCOMPARE(run.exit_code, 0);
    QVERIFY2(run.line(QStringLiteral("WINDOW")).endsWith(QStringLiteral("|maximized=0|size=800x600|pos=40,50")),
             qPrintable(run.line(QStringLiteral("WINDOW"))));
    const QString stored = read_text(config.path() + QStringLiteral("/Darmo/Ardvin.conf"));
    QVERIFY2(stored.contains(QStringLiteral("win_size=@Size(800 600)")), qPrintable(stored));
    QVERIFY2(stored.contains(QStringLiteral("win_pos=@Point(40 50)")), qPrintable(stored));

    // A second start reads what the first one wrote.
    run = run_program(folder.path(), config.path());
    QVERIFY2(run.line(QStringLiteral("WINDOW")).endsWith(QStringLiteral("|maximized=0|size=800x600|pos=40,50")),
             qPrintable(run.line(QStringLiteral("WINDOW"))));
}

QTEST_MAIN(tst_start_up)
#include "tst_start_up.moc"
