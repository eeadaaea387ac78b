#include "mapdialogs/kept_options.h"

#include "core/data_file.h"
#include "core/preferences.h"
#include "core/ui_mgr.h"
#include "ui/message_wnd.h"

void KeepOptions(CWindow* parent)
{
    if (CPreferencesMgr::Write())
        return;
    // A folder that takes no files will not take them however much space is freed.
    ShowNotSavedMessage(
        parent, LocaleText(DataFolderTakesNewFiles() ? "NotSavedOptionsM" : "NotSavedOptionsFolderM"));
}
