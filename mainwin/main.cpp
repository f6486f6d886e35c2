// The program entry: the application object, then the run (ProgramEntry.h).
#include "mainwin/ProgramEntry.h"
#include "platform/app/QvApplication.h"

int main(int argc, char** argv)
{
    qv::QvApplication app(argc, argv);
    return RunQuorvex();
}
