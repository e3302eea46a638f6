#include "tests/support/TestMain.h"

#include <QStringList>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

QString& runningName() {
    static QString name;
    return name;
}

QProcessEnvironment& environmentAtStart() {
    static QProcessEnvironment environment;
    return environment;
}

std::map<std::string, TestMain::Function>& registeredTests() {
    static std::map<std::string, TestMain::Function> tests;
    return tests;
}

// What every test runs in, however it is started (through CTest, or alone as the README shows):
// Qt's offscreen platform unless another is named, so that no display is needed and none is
// touched (the desktop tests start their own), on a screen of the office's 1280x1024 as the
// desktop tests have it (Qt's own offscreen screen of 800x600 would not hold the program's larger
// windows at the size they are made), and one locale. No printer of the machine's print
// service either: a test prints to PDF as a machine without a printer does, never on paper, and
// a test of the printer road starts a print service of its own and names it.
void prepareEnvironment() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QV_SOURCE_DIR "/tests/data/screens/office.json");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("CUPS_SERVER", "/nonexistent/qvstudents-tests/no-print-service");
}

// tst_foo for .../tst_foo.cpp.
std::string testName(const std::string& sourceFile) {
    const std::string file = sourceFile.substr(sourceFile.find_last_of("/\\") + 1);
    return file.substr(0, file.rfind('.'));
}

} // namespace

QString TestMain::registeredName() {
    return runningName();
}

QString TestMain::failuresFirst(const QString& output) {
    QStringList why;
    bool inFailure = false;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // A failure's message may run over lines; its location ends it.
        inFailure = inFailure || line.startsWith(QLatin1String("FAIL!"));
        if (inFailure || line.startsWith(QLatin1String("QFATAL")) ||
            line.contains(QLatin1String("Received signal")) ||
            line.contains(QLatin1String("ERROR: AddressSanitizer")) ||
            line.contains(QLatin1String("runtime error:")))
            why << line;
        inFailure = inFailure && !line.trimmed().startsWith(QLatin1String("Loc:"));
    }
    if (why.isEmpty())
        return output;
    return why.join(QLatin1Char('\n')) + QStringLiteral("\n--- the whole output ---\n") + output;
}

QProcessEnvironment TestMain::startingEnvironment() {
    return environmentAtStart();
}

TestMain::Registration::Registration(const char* sourceFile, Function main) {
    registeredTests().emplace(testName(sourceFile), main);
}

// Runs the test named by the first argument with the arguments after it. The test sees the
// command line it had as a program of its own: the application takes its name from the first
// argument, and QtTest reads the options.
int main(int argc, char** argv) {
    const auto& tests = registeredTests();
    const auto test = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (test == tests.end()) {
        std::fprintf(stderr, "usage: %s TEST [QtTest options]\ntests:", argv[0]);
        for (const auto& entry : tests)
            std::fprintf(stderr, " %s", entry.first.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    runningName() = QString::fromStdString(test->first);
    environmentAtStart() = QProcessEnvironment::systemEnvironment();
    prepareEnvironment();
    const std::string program = argv[0];
    std::string name = program.substr(0, program.find_last_of('/') + 1) + test->first;
    std::vector<char*> arguments{name.data()};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return test->second(argc - 1, arguments.data());
}
