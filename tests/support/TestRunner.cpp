// The main() of an area's test program: runs the test its first argument
// names (see TestRunner.h). It needs none of QtTest, which the tests bring.
#include "TestRegistry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, qvtest::TestEntry>& entries()
{
    static std::map<std::string, qvtest::TestEntry> registered;
    return registered;
}

std::string& running()
{
    static std::string name;
    return name;
}

} // namespace

const char* qvtest::runningTest() { return running().c_str(); }

int qvtest::registerTest(const char* file, TestEntry entry)
{
    std::string name(file);
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    entries()[name] = entry;
    return 0;
}

int main(int argc, char** argv)
{
    const auto found = argc > 1 ? entries().find(argv[1]) : entries().end();
    if (found == entries().end()) {
        std::fprintf(stderr, "usage: %s TEST [QtTest arguments]\ntests:", argc > 0 ? argv[0] : "tests");
        for (const auto& [name, entry] : entries())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    running() = found->first;
    // QtTest sees the program's name and the arguments after the test's.
    std::vector<char*> rest{argv[0]};
    rest.insert(rest.end(), argv + 2, argv + argc);
    rest.push_back(nullptr);
    return found->second(argc - 1, rest.data());
}
