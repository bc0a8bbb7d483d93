#pragma once

namespace rt {

// Qt's own texts (the edit fields' context menus, the buttons of message boxes and
// of the browser's script dialogs) and the browser engine's in Simplified Chinese,
// whatever the user's locale, like every text the system writes itself. Needs the
// application object.
void installChineseTranslations();

} // namespace rt
