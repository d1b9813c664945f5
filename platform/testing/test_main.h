#pragma once

#include <platform/large_stack.h>

#include <QApplication>
#include <QTest>

// QTEST_MAIN with the large stack the node tree needs for deeply nested formulas.
#define BRELOK_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        platform::ensureLargeStack(argc, argv);                                                    \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
