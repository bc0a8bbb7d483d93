/*
 * Groups the platform set-up that run() needs immediately before and after it constructs the
 * application object.
 */
#include "app/Run.h"

#include "platform/browser/WebEngineSetup.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Translations.h"

namespace dz {

void prepareApplication()
{
    rt::prepareWebEngine();
    rt::prepareFonts();
}

void completeApplication()
{
    rt::installFontSubstitutes();
    rt::installChineseTranslations();
}

} // namespace dz
