// Linked into every test program: a run gets a scratch folder of its own
// inside the test's work folder, with its own registry store and its own
// single-instance name, before main() starts. Copies of one test running at
// once (a stress run, two runners on one build tree) then never meet in one
// store, where one copy's writes would land in another's checks. A program
// run by hand, without a work folder, gets one in the temporary folder: the
// store $QUORVEX_REGISTRY names then (the player's own, perhaps) is never a
// test's to write, and neither are the caller's settings. The folder goes
// when the run ends.
#include <cstdio>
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
        // A copy the test starts of itself shares the run of the test.
        if (std::getenv("QUORVEX_TEST_RUN"))
            return;
        const char* work = std::getenv("QUORVEX_TEST_WORKDIR");
        std::string pattern;
        if (work && *work) {
            std::error_code error;
            std::filesystem::create_directories(work, error);
            pattern = std::string(work) + "/run.XXXXXX";
        } else {
            std::error_code error;
            const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
            pattern = (error ? std::string("/tmp") : temp.string()) + "/quorvex-test.XXXXXX";
        }
        if (!mkdtemp(pattern.data())) {
            if (work && *work)
                return;   // CTest gave the test a store of its own already
            // Never run against the store the caller's settings name.
            std::fprintf(stderr, "no scratch folder can be made in the temporary folder for this test run\n");
            std::_Exit(2);
        }
        g_runFolder = pattern;
        setenv("QUORVEX_TEST_RUN", g_runFolder.c_str(), 1);
        setenv("QUORVEX_TEST_WORKDIR", g_runFolder.c_str(), 1);
        setenv("QUORVEX_REGISTRY", (g_runFolder + "/registry.db").c_str(), 1);
        // What Qt keeps of a session (the file dialog's history of the
        // scratch folders it was shown) stays in the run, out of the
        // caller's home.
        setenv("XDG_CONFIG_HOME", (g_runFolder + "/config").c_str(), 1);
        const char* instance = std::getenv("QUORVEX_INSTANCE_NAME");
        const std::string name = instance && *instance ? std::string(instance) : std::string("quorvex-test");
        setenv("QUORVEX_INSTANCE_NAME", (name + "-" + std::to_string(getpid())).c_str(), 1);
        std::atexit(removeRunFolder);
    }
};

const PrivateTestRun g_privateTestRun;

} // namespace
