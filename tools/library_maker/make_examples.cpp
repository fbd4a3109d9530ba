// make_examples LIBRARY_FOLDER PROJECTS_FOLDER
// Writes the example projects into PROJECTS_FOLDER from the starter library
// in LIBRARY_FOLDER.

#include <QApplication>
#include <QTextStream>

#include "tools/library_maker/example_projects.h"
#include "tools/library_maker/library_files.h"

// Hands the two folders to write_example_projects once the writer is set up, and answers 2 for
// wrong usage, 1 for a failure and 0 for success. The platform is set before QApplication exists,
// because Qt chooses its platform plugin while constructing it.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: make_examples LIBRARY_FOLDER PROJECTS_FOLDER\n";
        return 2;
    }
    prepare_library_writing();
    QString error;
    if (!write_example_projects(args.at(1), args.at(2), &error)) {
        err << "make_examples: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << example_project_names().join(QStringLiteral(", ")) << " written to " << args.at(2) << '\n';
    return 0;
}
