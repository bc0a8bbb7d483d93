/*
 * Holds the pointers and the date shared across the application. Setting a pointer here transfers
 * no ownership; w_rurezad_main clears itself when its widget is destroyed.
 */
#include "platform/ui/Globals.h"

namespace dz {
rt::Message *message = nullptr;
rt::Transaction *sqlca = nullptr;
QDate daworkdateglobal;
QPointer<QWidget> w_rurezad_main;
} // namespace dz

#include "platform/ui/MainFunctions.h"

namespace dz {
namespace {
MainFunctions *g_mainFunctions = nullptr;
}
MainFunctions *mainFunctions()
{
    return g_mainFunctions;
}
void setMainFunctions(MainFunctions *functions)
{
    g_mainFunctions = functions;
}
} // namespace dz
