// Linked into every test program: a run gets a scratch folder of its own
// inside the test's work folder, with its own registry store and its own
// single-instance name, before main() starts. Copies of one test running at
// once (a stress run, two runners on one build tree) then never meet in one
// store, where one copy's writes would land in another's checks. The folder
// goes when the run ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

std::string g_runFolder;

void removeRunFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_runFolder, ignored);
}

struct PrivateTestRun {
    PrivateTestRun()
    {
        const char* work = std::getenv("QUORVEX_TEST_WORKDIR");
        if (!work || !*work)
            return;   // run by hand: the caller's settings stand
        // A copy the test starts of itself shares the run of the test.
        if (std::getenv("QUORVEX_TEST_RUN"))
            return;
        std::error_code error;
        std::filesystem::create_directories(work, error);
        std::string pattern = std::string(work) + "/run.XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        g_runFolder = pattern;
        setenv("QUORVEX_TEST_RUN", g_runFolder.c_str(), 1);
        setenv("QUORVEX_TEST_WORKDIR", g_runFolder.c_str(), 1);
        setenv("QUORVEX_REGISTRY", (g_runFolder + "/registry.db").c_str(), 1);
        const char* instance = std::getenv("QUORVEX_INSTANCE_NAME");
        if (instance && *instance)
            setenv("QUORVEX_INSTANCE_NAME", (std::string(instance) + "-" + std::to_string(getpid())).c_str(), 1);
        std::atexit(removeRunFolder);
    }
};

const PrivateTestRun g_privateTestRun;

} // namespace
