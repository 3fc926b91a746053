# Precompiled headers: most of a translation unit's compile time is spent reading the same Qt,
# GoogleTest and standard headers. With clang, one precompiled header per kind of target is built
# once and reused by every target of that kind. A kind is what the compiler insists on matching:
# QtCore or QtWidgets, GoogleTest, Qt Test or neither (tests compile without optimisation),
# default or hidden visibility. Programs and libraries share theirs: Qt's usage requirements
# compile every target as position-independent code (-fPIC last), programs too. GCC's
# precompiled headers are memory images of over 150 MB that cost about as much to load as the
# headers do to read, so a GCC tree goes without. The header check (HeaderCheck.cmake) uses none
# of them, so every header still includes what it uses.

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Without the headers' times inside, the compiler cache can keep what uses a precompiled header.
  add_compile_options(-Xclang -fno-pch-timestamp)
endif()

# The tests' own code is compiled without optimisation (about half its compile time); what they
# test keeps the tree's.
set(ILB_TEST_OPTIMIZATION -O0)

set(ILB_PCH_CORE <memory> <functional> <vector> <algorithm> <QString> <QStringList> <QList>
  <QHash> <QVariant> <QByteArray> <QDateTime> <QFile> <QFileInfo> <QDir> <QObject>)
set(ILB_PCH_WIDGETS <QWidget> <QDialog> <QApplication> <QPushButton> <QLabel> <QLineEdit>
  <QComboBox> <QTreeWidget> <QTableWidget> <QBoxLayout> <QGridLayout> <QAction> <QToolBar>
  <QToolButton> <QMenu> <QCheckBox> <QGroupBox> <QTabWidget> <QHeaderView> <QPlainTextEdit>
  <QTextEdit> <QKeyEvent> <QIcon> <QPainter> <QFrame> <QMdiArea> <QProgressBar> <QTableView>)
# What the tests read beside their framework: <QTest> and <QSignalSpy> are not precompiled (QtTest
# defines a macro per test folder, which a precompiled header cannot), but the Qt headers they read
# are, so a test unit reads only QtTest's own (without them, <QTest> was half a window test's unit).
set(ILB_PCH_TESTS <QTemporaryDir> <QTimer> <QThread> <QEventLoop> <QPointer> <QMetaObject> <QMetaEnum>
  <QBitArray> <QCborArray> <QCborMap> <QCborValue> <QDebug>)
set(ILB_PCH_WIDGETS_TESTS <QWindow> <QVector2D> <QVector3D> <QVector4D> <QMainWindow> <QMdiSubWindow>)
set(ILB_PCH_GTEST <gtest/gtest.h>)

# _ilb_links_transitively(<target> <library> <out>): whether <target> links <library>, directly
# or through the project's own targets.
function(_ilb_links_transitively target library out)
  set(seen ${target})
  set(queue ${target})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue current)
    set(links)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(more ${current} ${property})
      if(more)
        list(APPEND links ${more})
      endif()
    endforeach()
    foreach(link IN LISTS links)
      if(link STREQUAL library)
        set(found TRUE)
        break()
      endif()
      if(TARGET ${link} AND NOT link IN_LIST seen)
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported)
          list(APPEND seen ${link})
          list(APPEND queue ${link})
        endif()
      endif()
    endforeach()
    if(found)
      break()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# _ilb_pch_host(<kind> <out>): the target that builds the precompiled header of <kind>
# ("core"/"widgets", "gtest"/"qttest"/"plain", "default"/"hidden" joined by "_"), made on first
# use.
function(_ilb_pch_host kind out)
  set(host ilb_pch_${kind})
  if(NOT TARGET ${host})
    string(REPLACE "_" ";" parts ${kind})
    list(GET parts 0 qt)
    list(GET parts 1 test)
    list(GET parts 2 visibility)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/${host}.cpp CONTENT "")
    add_library(${host} OBJECT ${CMAKE_BINARY_DIR}/pch/${host}.cpp)
    target_compile_options(${host} PRIVATE ${ILB_WARNINGS})
    set(headers ${ILB_PCH_CORE})
    target_link_libraries(${host} PRIVATE Qt6::Core)
    if(qt STREQUAL "widgets")
      list(APPEND headers ${ILB_PCH_WIDGETS})
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
    endif()
    if(NOT test STREQUAL "plain")
      list(APPEND headers ${ILB_PCH_TESTS})
      if(qt STREQUAL "widgets")
        list(APPEND headers ${ILB_PCH_WIDGETS_TESTS})
      endif()
    endif()
    if(test STREQUAL "gtest")
      list(APPEND headers ${ILB_PCH_GTEST})
      target_link_libraries(${host} PRIVATE GTest::gtest)
    endif()
    if(NOT test STREQUAL "plain")
      target_compile_options(${host} PRIVATE ${ILB_TEST_OPTIMIZATION})
      set_target_properties(${host} PROPERTIES ILB_TEST_CODE ON)
    endif()
    if(visibility STREQUAL "hidden")
      set_target_properties(${host} PROPERTIES CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    endif()
    set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

# ilb_precompiled_headers(): gives every C++ target of the project's folders the precompiled
# header of its kind, and marks the tests' own code (what links GoogleTest or Qt Test) with the
# property ILB_TEST_CODE.
function(ilb_precompiled_headers)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  ilb_directory_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$"
       OR target MATCHES "^ilb_pch_")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    _ilb_links_transitively(${target} Qt6::Widgets widgets)
    if(widgets)
      set(kind widgets)
    else()
      set(kind core)
    endif()
    _ilb_links_transitively(${target} GTest::gtest gtest)
    _ilb_links_transitively(${target} Qt6::Test qttest)
    if(gtest)
      string(APPEND kind _gtest)
    elseif(qttest)
      string(APPEND kind _qttest)
    else()
      string(APPEND kind _plain)
    endif()
    if(gtest OR qttest)
      target_compile_options(${target} PRIVATE ${ILB_TEST_OPTIMIZATION})
      set_target_properties(${target} PROPERTIES ILB_TEST_CODE ON)
    endif()
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    if(visibility STREQUAL "hidden")
      string(APPEND kind _hidden)
    else()
      string(APPEND kind _default)
    endif()
    _ilb_pch_host(${kind} host)
    target_precompile_headers(${target} REUSE_FROM ${host})
    # The reused header joins the target's sources; without this, moc parses all of Qt in it for
    # every target, to find nothing.
    set_source_files_properties(${CMAKE_BINARY_DIR}/CMakeFiles/${host}.dir/cmake_pch.hxx
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
  endforeach()
endfunction()
