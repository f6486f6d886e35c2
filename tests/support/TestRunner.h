#pragma once
// The tests of one area may be built as one program, compiled in batches of
// files: each test file then registers its entry under its file name, and
// the program runs the one its first argument names ("catalogue_tests
// tst_media -v2"), with the rest of the arguments as QtTest reads them.
// Built alone, a test file is its own program as QtTest makes it.
//
// A test file keeps its own names in `namespace QV_UNIT { ... }`: in a batch
// every file gets a namespace of its own, so that two files' helpers of one
// name never meet; alone, the namespace is one.
#include "TestRegistry.h"

#include <QStringList>
#include <QTest>

#if !defined(QV_UNIT) && !defined(Q_MOC_RUN)
#define QV_UNIT qv_unit
#endif

// The application a test's main makes: a QApplication where the layer it
// tests has widgets, else what QtTest makes without them. The tests of the
// layers without widgets are compiled with QT_WIDGETS_LIB all the same (for
// the precompiled header all tests share, see tests/CMakeLists.txt), which
// would make QtTest's own choice a QApplication.
#ifdef QUORVEX_TEST_NO_WIDGETS
#define QV_TEST_APP_SETUP() QTEST_QAPP_SETUP(QGuiApplication)
#else
#define QV_TEST_APP_SETUP() QTEST_MAIN_SETUP()
#endif

// A test file whose tests start its program again in another part (a
// process to kill as it saves, a world to look at from outside) has a main
// function of its own, `int function(int argc, char** argv)` in its
// namespace: QV_TEST_OWN_MAIN(function) makes it the file's main(), or its
// entry in its area's program. qvtest::selfArguments(arguments) are the
// arguments that start that function again with `arguments`, the program
// being QCoreApplication::applicationFilePath().
#ifdef QUORVEX_TEST_RUNNER
#define QV_TEST_OWN_MAIN(function)                                                                                     \
    namespace QV_UNIT {                                                                                                \
    static const int qvTestRegistered = qvtest::registerTest(__FILE__, function);                                      \
    }
namespace qvtest {
inline QStringList selfArguments(const QStringList& arguments)
{
    return QStringList{QString::fromUtf8(runningTest())} + arguments;
}
} // namespace qvtest
#else
#define QV_TEST_OWN_MAIN(function)                                                                                     \
    int main(int argc, char** argv) { return QV_UNIT::function(argc, argv); }
namespace qvtest {
inline QStringList selfArguments(const QStringList& arguments) { return arguments; }
} // namespace qvtest
#endif

#ifdef QUORVEX_TEST_RUNNER
#define QV_TEST_ENTRY(TestObject, ...)                                                                                 \
    namespace QV_UNIT {                                                                                                \
    static int qvTestMain(int argc, char* argv[])                                                                      \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }                                                                                                                  \
    static const int qvTestRegistered = qvtest::registerTest(__FILE__, qvTestMain);                                    \
    }
#define QV_TEST_MAIN(TestObject) QV_TEST_ENTRY(QV_UNIT::TestObject, QV_TEST_APP_SETUP())
#define QV_TEST_GUILESS_MAIN(TestObject) QV_TEST_ENTRY(QV_UNIT::TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define QV_TEST_APPLESS_MAIN(TestObject) QV_TEST_ENTRY(QV_UNIT::TestObject)
#else
#define QV_TEST_MAIN(TestObject) QTEST_MAIN_WRAPPER(QV_UNIT::TestObject, QV_TEST_APP_SETUP())
#define QV_TEST_GUILESS_MAIN(TestObject) QTEST_GUILESS_MAIN(QV_UNIT::TestObject)
#define QV_TEST_APPLESS_MAIN(TestObject) QTEST_APPLESS_MAIN(QV_UNIT::TestObject)
#endif
