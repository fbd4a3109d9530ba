#pragma once
// A main window built in a temporary settings store and working folder,
// as main builds it, for the length of one test.

#include <memory>

#include <QSettings>

#include "design/records/static_tables.h"
#include "shell/app_state.h"
#include "shell/win_main.h"
#include "support/test_support.h"

struct shell_fixture {
    test_environment environment;
    std::unique_ptr<win_main> window;

    // seed fills the settings store before the window reads it.
    template <typename Seed>
    explicit shell_fixture(Seed seed)
    {
        prepare();
        {
            QSettings store(QStringLiteral("Darmo"), QStringLiteral("Ardvin"));
            seed(store);
        }
        build();
    }
    shell_fixture()
    {
        prepare();
        build();
    }
    ~shell_fixture()
    {
        destroy();
        delete settings_store;
        settings_store = nullptr;
    }

    // Destroys the window as main does at exit. The settings store object
    // stays, so what is on disk is what the window wrote through.
    void destroy()
    {
        window.reset();
        main_window = nullptr;
    }
    // A second start on the same store.
    void restart()
    {
        destroy();
        build();
    }
    // The settings file as it is on disk.
    QString stored_text() const;

    // The states the New commands leave: a project of Schematic 1, Board 1
    // and Info 1 with the first tab shown; a symbol or footprint file with
    // its one view.
    void open_project();
    void open_symbol();
    void open_footprint();
    // The stored file of text written as name in the working folder and
    // opened by the window; false when it could not be written or opened.
    bool open_text(const QString &name, const QByteArray &text);

private:
    void prepare();
    void build()
    {
        window = std::make_unique<win_main>(nullptr);
        main_window = window.get();
    }
};
