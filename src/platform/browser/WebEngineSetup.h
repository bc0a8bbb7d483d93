#pragma once

namespace rt {

// Call before the QApplication is created. Qt WebEngine refuses to start its
// sandbox as root (tests and CI run as root), so the sandbox is switched off for
// the effective user id 0 only; every other user keeps it. Pages are drawn in
// software (see the definition).
void prepareWebEngine();

} // namespace rt
