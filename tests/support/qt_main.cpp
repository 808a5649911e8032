// Test entry point: a QApplication exists, so widget and SQL code run as in the program.
#include "DatabaseSeams.h"
#include "TestEnvironment.h"
#include "TestKelvora.h"
#include "core/Errors.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    halvane::testing::keepTestFilesInBuildTree();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The same tests a second time through ODBC, as an Access file is opened.
    const halvane::testing::SqliteThroughOdbc odbc(
        qEnvironmentVariable("HALVANE_TEST_ODBC_DRIVER"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    try {
        halvane::testing::dropServerKelvoras();
    } catch (const halvane::Failure& failure) {
        qWarning("The test's databases on the server were not dropped: %s", failure.what());
    }
    return result;
}
