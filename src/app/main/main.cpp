/*
 * Hands the command line to dz::run and returns its exit code.
 */
#include "app/Run.h"

int main(int argc, char *argv[])
{
    return dz::run(argc, argv);
}
