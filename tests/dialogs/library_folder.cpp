/*
 * Points the program's two library folders at a tree below the given root and fills it with
 * generated symbol and footprint files. The constructor keeps the old folder globals and the
 * destructor puts them back, so two of these objects alive at once have to end in reverse order.
 * The symbol and footprint writers build their XML as text and hand it to write(), which stores it
 * through stored_file_output.
 */
#include "library_folder.h"

#include <QDir>
#include <QFileInfo>

#include "design/program/program_state.h"
#include "design/stored/stored_file.h"

// The initializers copy the old globals before the body overwrites them.
library_folder::library_folder(const QString &root)
    : symbols(root + QStringLiteral("/Library/SDT")), footprints(root + QStringLiteral("/Library/PCB")),
      saved_symbols(symbol_library_dir), saved_footprints(footprint_library_dir)
{
    QDir().mkpath(symbols);
    QDir().mkpath(footprints);
    symbol_library_dir = symbols;
    footprint_library_dir = footprints;
}

library_folder::~library_folder()
{
    symbol_library_dir = saved_symbols;
    footprint_library_dir = saved_footprints;
}

void library_folder::write(const QString &folder, const QString &relative, const QByteArray &text) const
{
    const QString path = folder + QLatin1Char('/') + relative;
    // A relative path may name subfolders: SMD/r0805.pff gets its SMD folder here, before the file
    // is opened.
    QDir().mkpath(QFileInfo(path).path());
    stored_file_output out;
    if (out.open(path))
        out.write_and_close(text);
}

void library_folder::symbol(const QString &relative, const QString &alias, const QString &devices, int partcount) const
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinschsymbol>\n"
                      "<ardvinschsymbol version=\"1.4.5\">\n  <symbol idstamp=\"0\" partcount=\"";
    // The alias and devices go into the attributes unescaped, so callers pass text without quotes,
    // ampersands or angle brackets.
    text += QByteArray::number(partcount) + "\" alias=\"" + alias.toUtf8() + "\" name=\"" + alias.toUtf8()
            + "***\" value=\"\" pinnumbervisible=\"Y\" pinnamevisible=\"N\" ungatedpins=\"\" devices=\""
            + devices.toUtf8() + "\">\n";
    // Below two parts the symbol gets two nodes, with pins 1 and 2 tied to them by node index.
    // From two parts on it gets one partpin per part, numbered like its part.
    if (partcount < 2) {
        text += "    <node index=\"0\" point=\"-10000,0\" />\n    <node index=\"1\" point=\"10000,0\" />\n"
                "    <pin layer=\"Wire\" node1=\"0\" number=\"1\" name=\"A\" textposition=\"L\" shape=\"N\" />\n"
                "    <pin layer=\"Wire\" node1=\"1\" number=\"2\" name=\"B\" textposition=\"R\" shape=\"N\" />\n";
    } else {
        for (int part = 1; part <= partcount; ++part)
            text += "    <partpin layer=\"Wire\" part=\"" + QByteArray::number(part) + "\" point1=\"0,0\" number=\""
                    + QByteArray::number(part) + "\" name=\"A\" textposition=\"L\" shape=\"N\" />\n";
    }
    text +=
        "    <rectangle layer=\"Normal\" point1=\"-5000,-5000\" width=\"10000\" height=\"10000\" "
        "fillpolygon=\"N\" penwidth=\"1000\" />\n"
        "    <ident layer=\"Normal\" point1=\"0,-8000\" height=\"8\" bold=\"N\" italic=\"N\" textposition=\"R\" />\n"
        "  </symbol>\n</ardvinschsymbol>\n";
    write(symbols, relative, text);
}

void library_folder::footprint(const QString &relative, int pads) const
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinpcbsymbol>\n"
                      "<ardvinpcbsymbol version=\"1.4.5\">\n"
                      "  <footprint idstamp=\"0\" alias=\"R\" name=\"R***\" value=\"\" footprintlink=\"\">\n";
    for (int i = 0; i < pads; ++i)
        text +=
            "    <node index=\"" + QByteArray::number(i) + "\" point=\"" + QByteArray::number(i * 10000) + ",0\" />\n";
    // Pad i sits on node i and is numbered i + 1, so two pads lie at 0,0 and 10000,0 with the
    // numbers 1 and 2.
    for (int i = 0; i < pads; ++i)
        text += "    <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"" + QByteArray::number(i)
                + "\" number=\"" + QByteArray::number(i + 1)
                + "\" shape=\"E\" width=\"5511\" height=\"5511\" drill=\"3149\" />\n";
    text += "    <ident layer=\"SilkTop\" point1=\"-5000,-8000\" height=\"8\" bold=\"N\" italic=\"N\" "
            "textposition=\"R\" />\n  </footprint>\n</ardvinpcbsymbol>\n";
    write(footprints, relative, text);
}
