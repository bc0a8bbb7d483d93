#pragma once

namespace rt {

// Call before the QApplication is created. Qt WebEngine refuses to start its
// sandbox as root (tests and CI run as root), so the sandbox is switched off for
// the effective user id 0 only; every other user keeps it. Pages are drawn in
// software, and the browser's own pages are in Simplified Chinese (see the
// definition). Needs no link to Qt WebEngine.
void prepareWebEngine();

} // namespace rt
