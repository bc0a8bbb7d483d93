#pragma once

#include <QString>

namespace dz {

// What the pages of the other subsystems call on the main window. The pages
// reach the main window only through this, so the subsystems stay apart; the
// main window implements it and registers itself for its life.
class MainFunctions
{
public:
    virtual ~MainFunctions() = default;

    // The quote function: the live quote of a code on the chosen site, or the
    // analysis-service window for it.
    virtual void uf_display_webpage(const QString &strstockcode) = 0;

    // The history append: one row into RURezadRecord on sqlca (no duplicate
    // check, no commit), then the history list re-read so it shows the row on top.
    virtual void uf_append_history(const QString &stockcode, const QString &stockname) = 0;
};

// The registered main window; null before it is created and after it is gone.
MainFunctions *mainFunctions();
void setMainFunctions(MainFunctions *functions);

} // namespace dz
