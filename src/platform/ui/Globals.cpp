#include "platform/ui/Globals.h"

namespace dz {
rt::Message *message = nullptr;
rt::Transaction *sqlca = nullptr;
QDate daworkdateglobal;
QPointer<QWidget> w_rurezad_main;
} // namespace dz
