#include "platform/QvApplication.h"

int main(int argc, char** argv)
{
    qv::QvApplication app(argc, argv);
    return 0;
}
