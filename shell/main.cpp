/*
 * Fills the static tables before QApplication is made, then shows one main window and runs the
 * event loop.
 */
#include <QApplication>
#include <QMainWindow>

#include "design/static_tables.h"

int main(int argc, char *argv[])
{
    init_static_tables();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ardvin"));
    window.show();
    return app.exec();
}
