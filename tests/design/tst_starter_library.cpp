// The starter library shipped in Library/: every file reads back through
// the program's reader, the devices of every symbol name footprints of the
// library whose pads fit the symbol's pins, multi-part symbols are whole,
// and the tables regenerate the committed files byte for byte.

#include <QDirIterator>
#include <QTreeWidgetItem>
#include <QtTest>
#include <memory>

#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/library_paths.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_sax_handler_read_devices.h"
#include "support/test_support.h"
#include "tools/library_maker/library_files.h"

namespace {

QString library_dir()
{
    return source_dir() + QStringLiteral("/Library");
}

// Every file below dir with the suffix, relative to dir, sorted.
QStringList files_below(const QString &dir, const QString &suffix)
{
    QStringList list;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(suffix))
            list.append(QDir(dir).relativeFilePath(path));
    }
    // The iterator gives entries in no defined order. Sorting lets
    // regenerating_gives_the_same_bytes compare two folders with a single comparison of their
    // lists, and makes the file loops run in the same order each time.
    list.sort();
    return list;
}

// A file that cannot be opened gives the marker text and not an empty array, so it cannot be
// mistaken for an empty file in a comparison.
QByteArray bytes_of(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Closes what is open before parsing, so the current view and scene then belong to this file and
// pointers kept from the previous part must not be used. A test that needs two parts at once takes
// a part_copy of the first. True only if the parse succeeds and the current view has a component
// of its own.
bool read_part(const QString &path)
{
    close_all_documents();
    xml_sax_handler reader;
    return reader.parse_file(path, false) && current_view_data && current_view_data->own_component;
}

// What the pin and pad checks read of a part, kept once its file is closed.
struct part_copy {
    myComponent part;
    // Owns the copied objects, while part.objects only points to them: use the part no longer than
    // the part_copy itself lives.
    std::vector<std::unique_ptr<object_data>> objects;

    // Takes the plain fields from the argument but the objects from the current scene, so it must
    // run while that part is still the one last read by read_part.
    explicit part_copy(const myComponent &from)
    {
        // Only the fields listed here are carried over; the others keep the values of a new
        // myComponent. A check that needs a further field has to add it here first.
        part.partcount = from.partcount;
        part.part = from.part;
        part.ungatedpins = from.ungatedpins;
        part.devices = from.devices;
        part.pinnumbervisible = from.pinnumbervisible;
        // The objects of a file's part are the scene's, not the part's list.
        for (const object_data *o : current_scene_data->object_list) {
            objects.emplace_back(new object_data(o->kind));
            object_data *c = objects.back().get();
            // Positions, nodes, sizes and layers are not copied. The tests that measure geometry
            // therefore walk the current scene directly and not a part_copy.
            c->number = o->number;
            c->drill = o->drill;
            c->text = o->text;
            part.objects.append(c);
        }
    }
};

// Numbers that occur twice stay in the list twice. The callers rely on that to notice a repeated
// pin or pad.
QList<int> numbers_of(const myComponent &c, quint8 kind)
{
    QList<int> list;
    for (const object_data *o : c.objects)
        if (o->kind == kind)
            list.append(o->number);
    std::sort(list.begin(), list.end());
    return list;
}

// The text holds pairs separated by semicolons, with the pin number first in each: "4;A;11;B"
// gives 4 and 11. Empty pieces are dropped before the pairing, so neither half of a pair may be
// empty. The result keeps the order of the text, and callers sort it after joining it with other
// numbers.
QList<int> ungated_numbers(const myComponent &c)
{
    QList<int> list;
    const QStringList parts = c.ungatedpins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); i += 2)
        list.append(parts.at(i).toInt());
    return list;
}

}  // namespace

// Qt Test runs initTestCase once, then each test slot followed by cleanup. Most tests list the
// files of a folder, make each one the current document with read_part and check its component and
// scene; the last two run the library writers into a test environment and look at what they leave
// there. Several tests count what they have checked and require a minimum at the end, so a loop
// that found nothing to check cannot pass.
class tst_starter_library : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepare_library_writing();
        footprint_library_dir = library_dir() + QStringLiteral("/PCB");
        // The shipped font: pin texts are placed by their widths in it.
        vector_font_dir = qEnvironmentVariable("ARDVIN_SOURCE_DIR") + QStringLiteral("/Internal_Vector_Font");
        // The folder has to be set before this call, which takes no argument.
        // pin_texts_stand_apart checks that the font did arrive.
        load_vector_font();
    }
    // Runs after a failed test too. A failing check returns from the middle of a loop with a part
    // still open, and closing it here keeps it out of the next test.
    void cleanup() { close_all_documents(); }
    void the_library_holds_the_starter_parts();
    void every_file_reads_back();
    void devices_name_fitting_footprints();
    void multi_part_symbols_are_whole();
    void pin_texts_stand_apart();
    void pin_ends_lie_on_the_wire_grid();
    void idents_and_values_stand_clear();
    void silk_stays_clear_of_the_pads();
    void regenerating_gives_the_same_bytes();
    void a_file_it_cannot_write_is_reported();
};

void tst_starter_library::the_library_holds_the_starter_parts()
{
    // The names are relative to the folder and use forward slashes, which is the form of the names
    // in the lists below.
    const QStringList symbols = files_below(library_dir() + QStringLiteral("/SDT"), QStringLiteral(".ssf"));
    const QStringList footprints = files_below(library_dir() + QStringLiteral("/PCB"), QStringLiteral(".pff"));
    for (const char *name : {"Passive/resistor.ssf",    "Passive/capacitor.ssf",     "Passive/capacitor_polarised.ssf",
                             "Passive/inductor.ssf",    "Semiconductor/diode.ssf",   "Semiconductor/led.ssf",
                             "Semiconductor/zener.ssf", "Semiconductor/npn.ssf",     "Semiconductor/pnp.ssf",
                             "Semiconductor/nmos.ssf",  "Semiconductor/pmos.ssf",    "IC/dual_opamp.ssf",
                             "IC/quad_nand.ssf",        "IC/timer_555.ssf",          "IC/regulator_78xx.ssf",
                             "Passive/crystal.ssf",     "Passive/fuse.ssf",          "Misc/battery.ssf",
                             "Misc/push_button.ssf",    "Connector/header_1x02.ssf", "Connector/header_1x10.ssf"})
        QVERIFY2(symbols.contains(QLatin1String(name)), name);
    for (const char *name :
         {"SMD/chip_0402.pff", "SMD/chip_1206.pff", "SMD/soic8.pff", "SMD/soic16.pff", "SMD/sot23.pff", "THT/dip8.pff",
          "THT/dip20.pff", "THT/axial_10.16.pff", "THT/radial_d5_p2.00.pff", "THT/to92.pff", "THT/to220.pff",
          "THT/led_3mm.pff", "THT/led_5mm.pff", "THT/hc49.pff", "Connector/header_1x02.pff",
          "Connector/header_1x10.pff"})
        QVERIFY2(footprints.contains(QLatin1String(name)), name);
    // The lists above name 21 symbols and 16 footprints. The higher minimums here also notice when
    // parts that are not named go missing, yet leave room to add new ones.
    QVERIFY(symbols.size() >= 25);
    QVERIFY(footprints.size() >= 35);
}

void tst_starter_library::every_file_reads_back()
{
    for (const QString &folder : {QStringLiteral("/SDT"), QStringLiteral("/PCB")}) {
        const QString dir = library_dir() + folder;
        const QString suffix = folder == QLatin1String("/SDT") ? QStringLiteral(".ssf") : QStringLiteral(".pff");
        const quint8 type = folder == QLatin1String("/SDT") ? file_symbol : file_footprint;
        for (const QString &name : files_below(dir, suffix)) {
            QVERIFY2(read_part(dir + QLatin1Char('/') + name), qPrintable(name));
            QCOMPARE(file_type, type);
            const myComponent *part = current_view_data->own_component;
            // The ident is the alias with three asterisks behind it, so an alias of "R" needs the
            // ident "R***".
            QVERIFY2(part->ident == part->alias + QStringLiteral("***"), qPrintable(name));
            // Every part can be named on a sheet or board: ident and value.
            int ident = 0, value = 0;
            for (const object_data *o : current_scene_data->object_list) {
                // Each comparison adds 0 or 1, so the sums are counts, and a second ident or value
                // fails as surely as a missing one.
                ident += o->kind == kind_ident;
                value += o->kind == kind_value;
            }
            QVERIFY2(ident == 1 && value == 1, qPrintable(name));
            if (type == file_footprint) {
                // The temporary copy lives until the end of this statement, which is long enough
                // because numbers_of returns plain numbers and no pointers into it.
                const QList<int> pads = numbers_of(part_copy(*part).part, kind_pad);
                QVERIFY2(!pads.isEmpty(), qPrintable(name));
                // On a sorted list this one comparison finds gaps, repeats and a wrong start: pads
                // 1, 2, 2 fail at index 2, where 3 is due, and pads 0, 1 fail at index 0.
                for (int i = 0; i < pads.size(); ++i)
                    QVERIFY2(pads.at(i) == i + 1, qPrintable(name + QStringLiteral(": pads not 1 to n")));
            }
        }
    }
}

void tst_starter_library::devices_name_fitting_footprints()
{
    const QString dir = library_dir() + QStringLiteral("/SDT");
    for (const QString &name : files_below(dir, QStringLiteral(".ssf"))) {
        const QString path = dir + QLatin1Char('/') + name;
        QVERIFY(read_part(path));
        // The copy is needed because reading the footprints below closes the symbol, whose pins
        // and devices are still compared after that.
        const part_copy symbol(*current_view_data->own_component);
        const QStringList devices = symbol.part.devices.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // The list alternates device name and footprint link, so an odd count means that one half
        // of a pair is missing. The loop below relies on this when it reads the entry at i + 1.
        QVERIFY2(!devices.isEmpty() && devices.size() % 2 == 0, qPrintable(name));
        for (int i = 0; i < devices.size(); i += 2) {
            const QString what = name + QStringLiteral(": ") + devices.at(i);
            const QString link = devices.at(i + 1);
            QVERIFY2(link.endsWith(QLatin1String(".pff")), qPrintable(what));
            const QString footprint = footprint_file_path(link);
            QVERIFY2(!footprint.isEmpty(), qPrintable(what + QStringLiteral(" names no library footprint")));
            QVERIFY2(read_part(footprint), qPrintable(what));
            const part_copy pads(*current_view_data->own_component);
            QVERIFY2(symbol.part.pins_match_pads(&pads.part), qPrintable(what + QStringLiteral(": pads differ")));
            // Every pin, of every part and ungated, has its own pad.
            QList<int> pins = numbers_of(symbol.part, symbol.part.partcount > 1 ? kind_partpin : kind_pin);
            // Ungated pins belong to no single part and are not among the objects, so they are
            // added from their own list. Part pins 1, 2, 3, 5, 6, 7 with ungated pins 4 and 8 make
            // up the pads 1 to 8.
            pins += ungated_numbers(symbol.part);
            std::sort(pins.begin(), pins.end());
            // Comparing the whole sorted lists works both ways: a pad without a pin fails like a
            // pin without a pad, and so does a number used twice on one side only.
            QCOMPARE(pins, numbers_of(pads.part, kind_pad));
        }
        // What the library browser lists below the symbol: a row per device,
        // or the device on the symbol's own row.
        QTreeWidgetItem row;
        QList<QTreeWidgetItem *> created;
        xml_sax_handler_read_devices devices_reader;
        // This reader takes the symbol's file by its path, so it does not matter that the current
        // document is now the last footprint.
        QVERIFY(devices_reader.parse_file(path, &row, &created));
        // The list has two entries per device, so more than two entries means more than one
        // device.
        if (devices.size() > 2) {
            QCOMPARE(created.size(), devices.size() / 2);
            // Column 3 shows the footprint link, and the rows must come in the order of the file:
            // row 1 is compared with entry 3, the link of the second device.
            for (int i = 0; i < created.size(); ++i)
                QCOMPARE(created.at(i)->text(3), devices.at(2 * i + 1));
        } else {
            QCOMPARE(row.text(3), devices.at(1));
        }
    }
}

void tst_starter_library::multi_part_symbols_are_whole()
{
    const QString dir = library_dir() + QStringLiteral("/SDT");
    int multi_part = 0;
    for (const QString &name : files_below(dir, QStringLiteral(".ssf"))) {
        QVERIFY(read_part(dir + QLatin1Char('/') + name));
        const part_copy symbol(*current_view_data->own_component);
        const int parts = symbol.part.partcount;
        QVERIFY2(parts >= 1 && parts <= 16, qPrintable(name));
        QList<int> all =
            numbers_of(symbol.part, kind_pin) + numbers_of(symbol.part, kind_partpin) + ungated_numbers(symbol.part);
        // Sorting brings equal numbers next to each other, so adjacent_find reaches the end only
        // if no number repeats among pins, part pins and ungated pins together.
        std::sort(all.begin(), all.end());
        QVERIFY2(std::adjacent_find(all.begin(), all.end()) == all.end(), qPrintable(name + ": a pin number twice"));
        if (parts == 1) {
            // A symbol of one part must use plain pins throughout. The remaining checks concern
            // part pins and are skipped for it.
            QVERIFY2(numbers_of(symbol.part, kind_partpin).isEmpty(), qPrintable(name));
            continue;
        }
        ++multi_part;
        // Pins only as part pins, the same pin names in every part.
        QVERIFY2(numbers_of(symbol.part, kind_pin).isEmpty(), qPrintable(name));
        QVERIFY2(!symbol.part.ungatedpins.isEmpty(), qPrintable(name));
        // One entry more than there are parts, so that the part number, which starts at 1, serves
        // as the index. Entry 0 stays empty.
        QVector<QStringList> names(parts + 1);
        for (const object_data *o : symbol.part.objects) {
            if (o->kind != kind_partpin)
                continue;
            // For a part pin, drill holds the number of the part it belongs to. The range must be
            // checked before the next line uses it as an index.
            QVERIFY2(o->drill >= 1 && o->drill <= parts, qPrintable(name));
            names[o->drill].append(o->text);
        }
        // The names are compared in scene order and are not sorted, so the parts must also list
        // their pins in the same order. For part 1 only the test for an empty list has an effect.
        for (int p = 1; p <= parts; ++p)
            QVERIFY2(!names.at(p).isEmpty() && names.at(p) == names.at(1), qPrintable(name));
    }
    // An exact count and not a minimum: adding or removing a symbol with several parts means
    // changing this number too.
    QCOMPARE(multi_part, 2);
}

// Every pin number and pin name that a symbol shows, where the canvas
// draws it, is clear of every other one of the same part: a part shows
// the pins common to all parts and its own part pins.
void tst_starter_library::pin_texts_stand_apart()
{
    QVERIFY(vector_font.size() > 90);
    const QString dir = library_dir() + QStringLiteral("/SDT");
    int texts_seen = 0;
    for (const QString &name : files_below(dir, QStringLiteral(".ssf"))) {
        QVERIFY2(read_part(dir + QLatin1Char('/') + name), qPrintable(name));
        const myComponent *symbol = current_view_data->own_component;
        for (int part = 1; part <= symbol->partcount; ++part) {
            struct placed {
                QString what;
                QRect rect;
            };
            QVector<placed> texts;
            for (const object_data *o : current_scene_data->object_list) {
                // For a part pin drill is the part number, so pins of other parts are passed over.
                // Texts of different parts may share a place because they are never compared with
                // each other.
                if (o->kind != kind_pin && !(o->kind == kind_partpin && o->drill == part))
                    continue;
                const QString pin = QStringLiteral("pin %1").arg(o->number);
                if (symbol->pinnumbervisible)
                    texts.append(
                        {pin + QStringLiteral(" number"), o->text_rect(QString::number(o->number), o->number_anchor)});
                if (symbol->pinnamevisible && !o->text.isEmpty())
                    texts.append({pin + QStringLiteral(" name ") + o->text, o->text_rect(o->text, o->text_anchor)});
            }
            // Counted once for each part, so a pin common to all parts adds its texts again with
            // every part that shows it.
            texts_seen += texts.size();
            for (int i = 0; i < texts.size(); ++i) {
                // Text without an extent could slip through the overlap check below unnoticed, so
                // it is refused first.
                QVERIFY2(!texts.at(i).rect.isEmpty(), qPrintable(name + QStringLiteral(": ") + texts.at(i).what));
                // Starting at i + 1 compares each pair once and never a text with itself.
                for (int j = i + 1; j < texts.size(); ++j)
                    QVERIFY2(!texts.at(i).rect.intersects(texts.at(j).rect),
                             qPrintable(QStringLiteral("%1 part %2: %3 overlaps %4")
                                            .arg(name)
                                            .arg(part)
                                            .arg(texts.at(i).what, texts.at(j).what)));
            }
        }
    }
    QVERIFY(texts_seen > 60);
}

// Schematic wires snap to the 0.1 inch grid: a pin whose end lies off it
// can never be wired, whatever part of the symbol it belongs to.
void tst_starter_library::pin_ends_lie_on_the_wire_grid()
{
    const QString dir = library_dir() + QStringLiteral("/SDT");
    int pins = 0;
    for (const QString &name : files_below(dir, QStringLiteral(".ssf"))) {
        QVERIFY2(read_part(dir + QLatin1Char('/') + name), qPrintable(name));
        for (const object_data *o : current_scene_data->object_list) {
            if (o->kind != kind_pin && o->kind != kind_partpin)
                continue;
            // A plain pin keeps its wire end in its node, a part pin in its own first point.
            const QPoint end = o->kind == kind_pin ? o->node1->point : o->point1;
            // The 0.1 inch grid step is 10000 units. An end at 30000 or -20000 leaves no remainder
            // and passes, while 25000 leaves 5000 and fails.
            QVERIFY2(end.x() % 10000 == 0 && end.y() % 10000 == 0,
                     qPrintable(QStringLiteral("%1: pin %2 of part %3 ends at %4,%5")
                                    .arg(name)
                                    .arg(o->number)
                                    .arg(o->kind == kind_partpin ? o->drill : 0)
                                    .arg(end.x())
                                    .arg(end.y())));
            ++pins;
        }
    }
    QVERIFY(pins > 100);
}

namespace {

QString rect_text(const QRect &r)
{
    // QRect counts its right and bottom edge as the last covered coordinate, so a rectangle from 0
    // with a width of 10 is printed as 0 to 9.
    return QStringLiteral("%1,%2 to %3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// The longest text of a list, the first of equal ones.
QString longest(const QStringList &texts)
{
    // An empty list gives an empty text, which idents_and_values_stand_clear skips.
    QString widest;
    for (const QString &t : texts)
        if (t.size() > widest.size())
            widest = t;
    return widest;
}

}  // namespace

// The ident and value of a part stand clear of what it draws: a symbol's
// lines, shapes and pins, a footprint's pads and outline. Each is measured
// with the text the file holds and with the longest value a device of the
// library gives it on a sheet or board (a footprint shows the device's
// name).
void tst_starter_library::idents_and_values_stand_clear()
{
    // The device names that name each footprint.
    QHash<QString, QStringList> footprint_values;
    // The device names of each symbol, under the symbol's path relative to its folder.
    QHash<QString, QStringList> symbol_values;
    const QString sdt = library_dir() + QStringLiteral("/SDT");
    for (const QString &name : files_below(sdt, QStringLiteral(".ssf"))) {
        QVERIFY(read_part(sdt + QLatin1Char('/') + name));
        const myComponent *symbol = current_view_data->own_component;
        const QStringList devices = symbol->devices.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int i = 0; i + 1 < devices.size(); i += 2) {
            // The link is used as the key and later looked up by the footprint's path relative to
            // the PCB folder, so a device counts only if its link is written in that same form. A
            // footprint that no device names is measured with its own value alone.
            footprint_values[devices.at(i + 1)].append(devices.at(i));
            symbol_values[name].append(devices.at(i));
        }
    }
    int parts = 0;
    QStringList faults;
    for (const QString &folder : {QStringLiteral("/SDT"), QStringLiteral("/PCB")}) {
        const QString dir = library_dir() + folder;
        const bool footprints = folder == QLatin1String("/PCB");
        for (const QString &name : files_below(dir, footprints ? QStringLiteral(".pff") : QStringLiteral(".ssf"))) {
            QVERIFY(read_part(dir + QLatin1Char('/') + name));
            myComponent *part = current_view_data->own_component;
            const QString value = longest(footprints ? footprint_values.value(name) : symbol_values.value(name));
            QVector<object_data *> labels, body;
            // Sorts the objects into two lists: the ident and value that are to be placed clear,
            // and the rest that they must not touch.
            for (object_data *o : current_scene_data->object_list)
                (o->kind == kind_ident || o->kind == kind_value ? labels : body).append(o);
            QVERIFY2(labels.size() == 2 && !body.isEmpty(), qPrintable(name));
            // The loop below overwrites the value in the open part, so the file's own text is kept
            // here and put back afterwards.
            const QString file_value = part->value;
            for (const QString &shown : {file_value, value}) {
                if (shown.isEmpty())
                    continue;
                part->value = shown;
                for (object_data *label : labels) {
                    // The label's rectangle still belongs to the previous value until it is worked
                    // out again, so this must come after the new value is set and before the
                    // comparison.
                    label->update_own_geometry();
                    QVERIFY2(!label->rect.isEmpty(), qPrintable(name));
                    for (const object_data *o : body)
                        if (label->rect.intersects(o->rect))
                            faults << QStringLiteral("%1: \"%2\" (%3) lies on its kind %4 (%5)")
                                          .arg(name, label->text, rect_text(label->rect))
                                          .arg(o->kind)
                                          .arg(rect_text(o->rect));
                }
            }
            part->value = file_value;
            ++parts;
        }
    }
    // Overlaps are gathered and not checked one by one, so a single run reports all of them before
    // the test fails.
    for (const QString &fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
    // Counts files of both folders, so at least 61 symbols and footprints together must have been
    // measured.
    QVERIFY(parts > 60);
}

namespace {

// A shape as a core (points, and segments as pairs of points, or a filled
// convex outline) grown by a radius.
struct grown_shape {
    // Entries 0 and 1 are the ends of the first segment, 2 and 3 those of the second, and so on. A
    // single point is stored as a segment with two equal ends.
    QVector<QPointF> segments;
    // Corners in order, with the last joined to the first. What lies within counts as covered,
    // unlike the space between segments.
    QVector<QPointF> area;
    double radius = 0;
};

// Projects p onto the line and limits the position t to the range 0 to 1, so beyond an end the
// distance is to that end. For p = (5, 3) and the segment (0, 0) to (4, 0), t is 20 / 16, limited
// to 1, and the distance is that from (4, 0), about 3.16. A segment of no length would divide by
// zero, so t is then 0 and the distance is to a.
double point_to_segment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / length2, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::sqrt(QPointF::dotProduct(d, d));
}

double segment_to_segment(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    // Segments that cross are at distance 0, which the four end distances below would miss. If
    // they do not cross, the shortest distance always involves an end of one of them, so those
    // four are enough, also for parallel segments and single points.
    if (QLineF(a, b).intersects(QLineF(c, d), nullptr) == QLineF::BoundedIntersection)
        return 0;
    return std::min(std::min(point_to_segment(a, c, d), point_to_segment(b, c, d)),
                    std::min(point_to_segment(c, a, b), point_to_segment(d, a, b)));
}

// Measures between the cores and then takes off both radii, so a negative result means that the
// grown shapes overlap. A round pad 6000 wide and a line drawn with a pen of 1000, their cores
// 4000 apart, leave 4000 - 3000 - 500 = 500.
double gap_between(const grown_shape &x, const grown_shape &y)
{
    double best = std::numeric_limits<double>::max();
    const auto chain = [](const grown_shape &s) {
        // Turns a shape into one list of segment ends. An area of four corners adds four pairs,
        // the remainder joining the last corner to the first.
        QVector<QPointF> ends = s.segments;
        for (int i = 0; i < s.area.size(); ++i)
            ends << s.area.at(i) << s.area.at((i + 1) % s.area.size());
        return ends;
    };
    const QVector<QPointF> a = chain(x), b = chain(y);
    for (int i = 0; i + 1 < a.size(); i += 2)
        for (int j = 0; j + 1 < b.size(); j += 2)
            best = std::min(best, segment_to_segment(a.at(i), a.at(i + 1), b.at(j), b.at(j + 1)));
    // One inside the other's area.
    const auto inside = [](const grown_shape &s, const QVector<QPointF> &ends) {
        // One point is enough: a shape that lies only partly inside crosses the outline, and the
        // edge distances have already given 0 for it.
        return !s.area.isEmpty() && !ends.isEmpty() && QPolygonF(s.area).containsPoint(ends.first(), Qt::OddEvenFill);
    };
    // Tested both ways, since a filled silk shape can cover a whole pad and a stroke can lie
    // wholly within a pad's outline. In neither case do the edges need to meet.
    if (inside(x, b) || inside(y, a))
        best = 0;
    return best - x.radius - y.radius;
}

// A pad's copper, which is also its opening in the solder mask: a round pad
// its centre grown by half its width, a rounded one the segment between its
// end centres grown by half its smaller side, a rectangle or an oval its
// outline.
grown_shape pad_copper(const object_data *pad)
{
    grown_shape s;
    // Needs a pad with a node; silk_stays_clear_of_the_pads collects only such pads.
    const QPointF c = pad->node1->point;
    const double w = pad->width, h = pad->height;
    if (pad->shape == pad_rectangle) {
        s.area = {c + QPointF(-w / 2, -h / 2), c + QPointF(w / 2, -h / 2), c + QPointF(w / 2, h / 2),
                  c + QPointF(-w / 2, h / 2)};
    } else if (pad->shape == pad_rounded_rectangle) {
        // Half the length of the core segment. A pad of 8000 by 3000 gets a segment reaching 2500
        // to each side and a radius of 1500, which together give 4000 to each side, half the
        // width. With equal sides the segment shrinks to a point and the copper is a circle.
        const double g = std::abs(w - h) / 2;
        s.segments = w > h ? QVector<QPointF>{c - QPointF(g, 0), c + QPointF(g, 0)}
                           : QVector<QPointF>{c - QPointF(0, g), c + QPointF(0, g)};
        s.radius = std::min(w, h) / 2;
    } else if (w == h) {
        // Two equal ends make the centre a segment of no length, which point_to_segment allows
        // for.
        s.segments = {c, c};
        s.radius = w / 2;
    } else {
        QVector<QPoint> outline;
        pad->to_polygon(outline);
        for (const QPoint &p : qAsConst(outline))
            s.area << p;
    }
    return s;
}

// A silk line, shape or outline as its pen draws it: its strokes grown by
// half the pen width.
bool silk_shape(const object_data *o, grown_shape &s)
{
    // Adds to the shape it is given, so the caller passes a fresh one for each object. False means
    // that the kind has no strokes to measure here, and the shape is then left untouched.
    QVector<QPoint> points;
    bool closed = true;
    switch (o->kind) {
    case kind_wire:
        points = {o->point1, o->point2};
        closed = false;
        break;
    case kind_polyline:
        points = o->points;
        closed = false;
        break;
    case kind_polygon:
        points = o->points;
        break;
    case kind_rectangle:
        points = {o->point1, o->point1 + QPoint(o->width, 0), o->point1 + QPoint(o->width, o->height),
                  o->point1 + QPoint(0, o->height)};
        break;
    case kind_ellipse:
        o->to_polygon(points);
        break;
    default:
        return false;
    }
    // Each point is joined to the next: four corners give three segments, and the closing one
    // below gives the fourth.
    for (int i = 0; i + 1 < points.size(); ++i)
        s.segments << points.at(i) << points.at(i + 1);
    if (closed && points.size() > 2)
        s.segments << points.last() << points.first();
    // Only a filled shape blocks its inside. An unfilled outline may run around the pads, and then
    // just its strokes are measured against them.
    if (o->fillpolygon && o->kind != kind_wire && o->kind != kind_polyline)
        for (const QPoint &p : qAsConst(points))
            s.area << p;
    s.radius = o->penwidth / 2;
    return true;
}

}  // namespace

// The fab clips silk that runs onto copper or into a mask opening: every
// shipped footprint keeps the strokes of its silk lines and shapes, drawn
// with their pens, 0.1 mm clear of every pad.
void tst_starter_library::silk_stays_clear_of_the_pads()
{
    // At 10000 units to 0.1 inch, 0.1 mm is 100000 / 254 = 393.7 units, rounded up.
    const double gap = 394;  // 0.1 mm
    const QString dir = library_dir() + QStringLiteral("/PCB");
    QStringList faults;
    int measured = 0;
    for (const QString &name : files_below(dir, QStringLiteral(".pff"))) {
        QVERIFY(read_part(dir + QLatin1Char('/') + name));
        QVector<const object_data *> pads, silk;
        for (const object_data *o : current_scene_data->object_list) {
            if (o->kind == kind_pad && o->node1)
                pads.append(o);
            else if (o->layer == layer_silk_top || o->layer == layer_silk_bottom)
                silk.append(o);
        }
        QVERIFY2(!pads.isEmpty() && silk.size() > 2, qPrintable(name));
        for (const object_data *o : qAsConst(silk)) {
            grown_shape stroke;
            // Ident and value are among the kinds that silk_shape turns down;
            // idents_and_values_stand_clear looks after them.
            if (!silk_shape(o, stroke))
                continue;
            ++measured;
            for (const object_data *pad : qAsConst(pads)) {
                const double d = gap_between(stroke, pad_copper(pad));
                // A gap of exactly the limit still passes.
                if (d < gap)
                    faults << QStringLiteral("%1: silk of kind %2 at %3,%4 comes within %5 of pad %6")
                                  .arg(name)
                                  .arg(o->kind)
                                  .arg(o->rect.left())
                                  .arg(o->rect.top())
                                  .arg(d, 0, 'f', 0)
                                  .arg(pad->number);
            }
        }
    }
    for (const QString &fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
    QVERIFY(measured > 70);
}

void tst_starter_library::regenerating_gives_the_same_bytes()
{
    test_environment env;
    QString error;
    const QStringList symbols = write_starter_symbols(env.path() + QStringLiteral("/SDT"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList footprints = write_starter_footprints(env.path() + QStringLiteral("/PCB"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const QString &folder : {QStringLiteral("/SDT"), QStringLiteral("/PCB")}) {
        const QString suffix = folder == QLatin1String("/SDT") ? QStringLiteral(".ssf") : QStringLiteral(".pff");
        const QStringList committed = files_below(library_dir() + folder, suffix);
        // Comparing the lists first finds files that are missing as well as files that are new, so
        // the loop below need only go through the committed names.
        QCOMPARE(files_below(env.path() + folder, suffix), committed);
        for (const QString &name : committed)
            QVERIFY2(bytes_of(env.path() + folder + QLatin1Char('/') + name)
                         == bytes_of(library_dir() + folder + QLatin1Char('/') + name),
                     qPrintable(name + QStringLiteral(" differs from a fresh write")));
    }
    // The writers also return the names of what they wrote. Their number must agree with the files
    // found on disk, so none is left out of the report or claimed without being there.
    QCOMPARE(symbols.size() + footprints.size(),
             files_below(env.path(), QStringLiteral(".ssf")).size() + files_below(env.path(), ".pff").size());
}

void tst_starter_library::a_file_it_cannot_write_is_reported()
{
    // A folder stands where the first symbol file would go: the tool says
    // so, with no box for nobody to answer.
    test_environment env;
    QString error;
    // A first, undisturbed run creates the folders and tells which file is written first; the test
    // does not have to know its name.
    QStringList written = write_starter_symbols(env.path() + QStringLiteral("/SDT"), &error);
    QVERIFY2(error.isEmpty() && !written.isEmpty(), qPrintable(error));
    const QString blocked = env.path() + QStringLiteral("/SDT/") + written.first();
    QVERIFY(QFile::remove(blocked));
    // A folder of that name cannot be opened as a file for writing whatever rights the user has,
    // which a write-protected file would not ensure.
    QVERIFY(QDir().mkpath(blocked));
    written = write_starter_symbols(env.path() + QStringLiteral("/SDT"), &error);
    // The blocked file is the first in order, and the failed run returns no names at all, although
    // the earlier run's other files are still in the folder.
    QVERIFY(written.isEmpty());
    // Only the start is compared, so more text may follow the path. The path in the message must
    // be spelled just as it was passed in.
    QVERIFY2(error.startsWith(QStringLiteral("cannot write ") + blocked), qPrintable(error));
}

QTEST_MAIN(tst_starter_library)
#include "tst_starter_library.moc"
