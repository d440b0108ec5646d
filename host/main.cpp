/*
 * Passes the command line to DeskHostMain and returns its exit code.
 */
#include "host/controller/deskhost.h"

int main(int argc, char** argv)
{
    return DeskHostMain(argc, argv);
}
