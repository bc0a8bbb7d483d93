// The baseline of dz_bench_startup in a program of its own, linking only Qt
// Widgets and SQL: a bare window opening DIZuvurIrozDB.mdb in the working
// directory, ended at its first paint.
#include "FirstPaint.h"

int main(int argc, char **argv)
{
    return bench::bareWindow(argc, argv);
}
