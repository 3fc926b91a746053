/*
 * Runs every test with fresh temporary home and runtime folders, set in the environment before the
 * application object exists, and on the offscreen platform unless another is chosen.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef ILB_GUI_TESTS
#include <QApplication>
using Application = QApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    qputenv("ILBRAND_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
