/*
 * Writes the open pop-up windows of modules to a settings file and opens them again from it. A
 * window's section holds its module's file name, its place and size, and its parameters as hex
 * text. Saving finds a window's module by window class name, which opening records in the
 * library's entry, so the two halves depend on each other. Once the file is saved, the modules are
 * told to terminate their windows.
 */
#include "host/services/popupviews.h"

#include "host/base/damagednotice.h"
#include "host/base/savereport.h"
#include "host/catalogue/libinfo.h"
#include "host/frames/childforms.h"
#include "host/frames/framehost.h"
#include "host/frames/inputhooks.h"
#include "host/services/launchrunner.h"
#include "platform/core/exceptions.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/ui/form.h"

#include <QtCore/QPointer>

#include <vector>

void OpenPopupViews(TLaunchRunner& runner, const std::string& file, TComponent* sender)
{
    const auto read = ReadSettingsFile(file, "不開啟上次的浮動視窗", nullptr, srSavedLater);
    const TMemIniFile& ini = *read;
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        TCustomLibInfo* library = runner.FindMenuLibrary(ini.ReadString(section, "FileName", ""));
        // A section whose module isn't found or can't create windows is passed over; the others
        // still open.
        if (!library || !library->Functions.ChildCreate)
            continue;
        TForm* form = nullptr;
        try {
            form = library->Functions.ChildCreate(runner.PopupOwner(), 0);
            if (!form)
                continue;
            // Restored pop-ups count against the pop-up owner's limit like new ones.
            runner.PopupOwner()->Track();
            // Tested before the import and Show, so a refused window gets no parameters and isn't
            // shown here.
            if (runner.PopupOwner()->Refused(form))
                continue;
            TMemoryStream param;
            TMemoryStream extra;
            HexToStream(ini.ReadString(section, "Param", ""), param);
            if (library->Functions.ImportParam)
                library->Functions.ImportParam(form, &param, &extra);
        } catch (const Exception& e) {
            HandleHostException(sender, EModuleError(e.Message(), "ImportParam", library->FileName));
            // A null form means the window was never made, so the section is skipped. Otherwise
            // the window is still shown and placed, with whatever part of its parameters was taken
            // in.
            if (!form)
                continue;
        }
        form->Show();
        // The place of the window's inside, as saved: the window manager frames it around that
        // (placing its frame there instead moved the window up by what the frame's top did not
        // count at each start).
        form->setGeometry(ini.ReadInteger(section, "Left", 0), ini.ReadInteger(section, "Top", 0),
                          ini.ReadInteger(section, "Width", 300), ini.ReadInteger(section, "Height", 200));
        // SavePopupViews matches windows to libraries by this name; without it a restored window
        // might not be saved again.
        library->ClassName = WindowClassName(form);
    }
}

void SavePopupViews(TLaunchRunner& runner, const std::string& file, TComponent* sender)
{
    TComponentWatch* owner = runner.PopupOwner();
    const auto image = FreshImage(file);
    TMemIniFile& ini = *image;
    std::vector<TForm*> forms;
    for (int i = 0; owner && i < owner->ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(owner->Components(i)))
            forms.push_back(form);
    for (TForm* form : forms) {
        if (FormHelpFile(form).find("CL_PRODUCTID") != std::string::npos)
            continue;
        const std::string className = WindowClassName(form);
        TCustomLibInfo* library = nullptr;
        for (int i = 0; i < runner.MenuLibraryCount() && !library; ++i)
            if (runner.MenuLibrary(i)->ClassName == className)
                library = runner.MenuLibrary(i);
        if (!library)
            continue;
        TMemoryStream param;
        try {
            if (library->Functions.ExportParam)
                library->Functions.ExportParam(form, &param);
        } catch (const Exception& e) {
            // The section is still written, with as much of the parameters as the module had put
            // out before it failed.
            HandleHostException(sender, EModuleError(e.Message(), "ExportParam", library->FileName));
        }
        const std::string section = form->Name();
        ini.WriteString(section, "ClassName", className);
        ini.WriteString(section, "FileName", library->FileName);
        // geometry() leaves out the window frame, which matches the setGeometry call in
        // OpenPopupViews; both sides must use the same rectangle or the window shifts at each
        // start.
        const QRect inside = form->geometry();
        ini.WriteInteger(section, "Left", inside.x());
        ini.WriteInteger(section, "Top", inside.y());
        ini.WriteInteger(section, "Width", inside.width());
        ini.WriteInteger(section, "Height", inside.height());
        ini.WriteString(section, "Param", StreamToHex(param));
    }
    // The windows are read and the file is saved before any Terminate call, since a terminated
    // window may be gone.
    SaveHostFile(ini);
    if (!owner || owner->ComponentCount() == 0)
        return;
    for (int i = 0; i < runner.MenuLibraryCount(); ++i) {
        TCustomLibInfo* library = runner.MenuLibrary(i);
        if (!library->Functions.Terminate)
            continue;
        // Collected first because Terminate may change the owner's component list, and held by
        // QPointer because ending one window may destroy another; such a pointer then reads null
        // and is skipped.
        std::vector<QPointer<TForm>> ofClass;
        for (int c = 0; c < owner->ComponentCount(); ++c)
            if (auto* form = dynamic_cast<TForm*>(owner->Components(c));
                form && WindowClassName(form) == library->ClassName)
                ofClass.push_back(form);
        for (const QPointer<TForm>& form : ofClass)
            if (form)
                library->Functions.Terminate(form);
    }
}
