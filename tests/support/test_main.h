#pragma once

#include "rapport_erreur.h"

#include <QTest>

#include <clocale>
#include <cstdlib>

// main() of a GUI test: the application object of the program, on the
// offscreen platform unless the caller chose another.
#define TALVENOR_TEST_MAIN(Classe)                                                                      \
    int main(int argc, char **argv)                                                                     \
    {                                                                                                   \
        setenv("QT_QPA_PLATFORM", "offscreen", 0);                                                      \
        Application application(argc, argv);                                                           \
        std::setlocale(LC_NUMERIC, "C");                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                      \
        Classe test;                                                                                    \
        return QTest::qExec(&test, argc, argv);                                                         \
    }
