#pragma once
// The registry of an area's test program: each test file of the program
// registers its entry under its file name (see TestRunner.h), and the
// program's main() runs the one its first argument names.

namespace qvtest {

using TestEntry = int (*)(int argc, char** argv);

// Registers `entry` under the file name of `file` without folder and
// extension; returns 0 so that it can initialise a constant.
int registerTest(const char* file, TestEntry entry);

// The name of the test the program runs (its first argument), as it was
// registered; empty before the program has picked one.
const char* runningTest();

} // namespace qvtest
