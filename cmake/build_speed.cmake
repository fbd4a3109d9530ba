# Build speed. Two levers, each where it pays:
# - Unity builds: the sources of each library are compiled a batch at a time
#   (one file that includes several), so the Qt headers are parsed once per
#   batch instead of once per file. A name defined static or in an anonymous
#   namespace must then be unique within its library.
# - A precompiled header for clang: the Qt headers that nearly every file
#   includes are compiled once per tree and every C++ target of the tree
#   reuses it (REUSE_FROM). clang reads such a header lazily, so even a small
#   file gains; gcc loads the whole image (over 100 MB here) into every
#   compile, which costs a small file more than parsing the headers, so gcc
#   builds without it. Two headers: one for the program's code and its
#   tools, one with QtTest for the tests and the benchmarks. Each is owned by
#   a small library that links the fewest Qt modules its users all link, so
#   that no user lacks a definition the header was built with; the compiler
#   refuses a header built with other flags (-Winvalid-pch, an error with
#   -Werror), so a target whose flags differ says so at once. With the
#   header, Qt's keywords (slots, signals, emit) are macros in every file, so
#   no name in the code may be one of them.
# ardvin_apply_build_speed() at the end of the top CMakeLists.txt walks every
# folder, so new targets get the header without being listed.
option(ARDVIN_UNITY "Compile each library's sources in batches" ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(ardvin_pch_default ON)
else()
  set(ardvin_pch_default OFF)
endif()
option(ARDVIN_PCH "Precompile the Qt headers once per build tree" ${ardvin_pch_default})

if(ARDVIN_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # gcc warns of a type of one file's anonymous namespace used by a class
    # of the file as if the file were a header, which a batch makes it.
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

set(ARDVIN_PCH_HEADERS
  <algorithm> <cmath> <functional> <memory> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
  <QPoint> <QPointF> <QPointer> <QRect> <QRectF> <QSet> <QSettings> <QString> <QStringList>
  <QTextStream> <QVector> <QtGlobal> <QtMath>
  <QColor> <QFont> <QIcon> <QImage> <QMouseEvent> <QPainter> <QPixmap> <QPolygon> <QTextDocument>
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QLabel> <QLineEdit> <QMenu> <QMessageBox> <QPushButton> <QRadioButton>
  <QSpacerItem> <QTabWidget> <QTextEdit> <QToolButton> <QUndoCommand> <QVBoxLayout> <QWidget>)

if(ARDVIN_PCH)
  if(CCACHE_PROGRAM)
    # ccache caches no file that uses a precompiled header unless told that
    # the header's macros and time stamps may be trusted.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  endif()
  set(anchor ${CMAKE_BINARY_DIR}/ardvin_pch_anchor.cpp)
  if(NOT EXISTS ${anchor})
    file(WRITE ${anchor} "// The translation unit that owns a precompiled header.\n")
  endif()
  add_library(ardvin_pch_code STATIC ${anchor})
  target_link_libraries(ardvin_pch_code PRIVATE Qt5::Widgets Qt5::Xml)
  target_precompile_headers(ardvin_pch_code PRIVATE ${ARDVIN_PCH_HEADERS})
  add_library(ardvin_pch_test STATIC ${anchor})
  target_link_libraries(ardvin_pch_test PRIVATE Qt5::Widgets Qt5::Test)
  target_precompile_headers(ardvin_pch_test PRIVATE ${ARDVIN_PCH_HEADERS} <QtTest>)
  if(ARDVIN_FUZZ)
    # clang refuses a header built without the fuzzer's coverage for the
    # layers that carry it.
    add_library(ardvin_pch_covered STATIC ${anchor})
    target_link_libraries(ardvin_pch_covered PRIVATE Qt5::Widgets Qt5::Xml)
    target_compile_options(ardvin_pch_covered PRIVATE -fsanitize=fuzzer-no-link)
    target_precompile_headers(ardvin_pch_covered PRIVATE ${ARDVIN_PCH_HEADERS})
  endif()
endif()

function(ardvin_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    ardvin_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(ardvin_apply_build_speed)
  if(NOT ARDVIN_PCH)
    return()
  endif()
  ardvin_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR target MATCHES "^ardvin_pch_")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(options MATCHES "-fsanitize=fuzzer-no-link")
      target_precompile_headers(${target} REUSE_FROM ardvin_pch_covered)
    elseif(options MATCHES "-fsanitize=fuzzer")
      # The fuzz target's one file parses its headers itself.
    elseif(folder MATCHES "^(tests|benchmarks)(/|$)")
      target_precompile_headers(${target} REUSE_FROM ardvin_pch_test)
    else()
      target_precompile_headers(${target} REUSE_FROM ardvin_pch_code)
    endif()
  endforeach()
endfunction()
