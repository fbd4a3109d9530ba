// make_library LIBRARY_FOLDER
// Writes the starter library: the schematic symbols into LIBRARY_FOLDER/SDT
// and the footprints into LIBRARY_FOLDER/PCB.

#include <QApplication>
#include <QTextStream>

#include "tools/library_maker/library_files.h"

// Writes the symbols, then the footprints, and answers 2 for wrong usage, 1 for a failure and 0
// for success. Both writers return a partial list when they fail, so success is judged by error
// staying empty. The platform is set before QApplication is constructed, which is when Qt chooses
// its plugin.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: make_library LIBRARY_FOLDER\n";
        return 2;
    }
    prepare_library_writing();
    QString error;
    const QStringList symbols = write_starter_symbols(args.at(1) + QStringLiteral("/SDT"), &error);
    if (!error.isEmpty()) {
        err << "make_library: " << error << '\n';
        return 1;
    }
    const QStringList footprints = write_starter_footprints(args.at(1) + QStringLiteral("/PCB"), &error);
    if (!error.isEmpty()) {
        err << "make_library: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << symbols.size() << " symbols and " << footprints.size() << " footprints written to "
                        << args.at(1) << '\n';
    return 0;
}
