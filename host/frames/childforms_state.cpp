// TChildForms, part two: asking the modules for their windows' state and the crash record.
#include "host/frames/childforms.h"

#include "common/contracts/hostservices.h"
#include "host/base/savereport.h"
#include "host/catalogue/libinfo.h"
#include "host/frames/framehost.h"
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/ui/form.h"

std::string CrashRecordName(const std::string& viewFileName)
{
    return viewFileName + "." + FormatDateTime("yyyymmddhhnnss", Now());
}

std::string ModuleFileOf(const TLibInfo* entry)
{
    return entry ? entry->FileName : std::string();
}

void TChildForms::CollectChildParam()
{
    for (int i = 0; i < Count(); ++i) {
        TChildForm* child = Get(i);
        // The blank standing in for an empty split panel has no module and no state.
        if (child->ClassName == "TMDIChild" && !child->LibInfo)
            continue;
        if (!child->Form) {
            WriteCrashRecord(nullptr, i, crashstep::NoWindow);
            continue;
        }
        TLibInfo* entry = child->LibInfo;
        if (!entry) {
            // The host's answer serves this step only; the record keeps no entry.
            if (const HWND main = MainFormHandle())
                entry = reinterpret_cast<TLibInfo*>(SendMessage(main, deskapi::VNTR_LIBRARYINFO,
                                                                reinterpret_cast<WPARAM>(child->ClassName.c_str()), 0));
        }
        if (!entry) {
            WriteCrashRecord(nullptr, i, crashstep::ExportParam);
            continue;
        }
        TLibFunctions* functions = entry->GetFunctions();
        if (!functions || !functions->ExportParam)
            continue; // the module's file did not load: the view keeps the state it read
        child->Param.Clear();
        try {
            functions->ExportParam(child->Form, &child->Param);
        } catch (const Exception& e) {
            WriteCrashRecord(entry, i, crashstep::ExportParam);
            throw EModuleError(e.Message(), "ExportParam", entry->FileName);
        }
        child->Param.SetPosition(0);
    }
}

void TChildForms::WriteCrashRecord(TLibInfo* entry, int index, const std::string& step)
{
    if (FileName().empty())
        return;
    // The copy is of the view's own file, wherever its group keeps it; the record itself goes
    // beside the other crash records in the MultiFrame root.
    TMemIniFile ini(IncludeTrailingPathDelimiter(Folder()) + FileName());
    ini.Rename(IncludeTrailingPathDelimiter(MultiFrameRoot()) + CrashRecordName(FileName()), false);
    ini.WriteString("Exception", "Function", step);
    ini.WriteInteger("Exception", "ErrorIndex", index);
    if (entry) {
        ini.WriteString("Exception", "ClassName", entry->ClassName);
        ini.WriteString("Exception", "ChildName", entry->ChildName);
        ini.WriteString("Exception", "FileName", entry->FileName);
        ini.WriteString("Exception", "Category", entry->Category);
        const TLibFunctions* functions = entry->GetFunctions();
        ini.WriteBool("Exception", "ChildCreate", functions && functions->ChildCreate);
        ini.WriteBool("Exception", "ImportParam", functions && functions->ImportParam);
        ini.WriteBool("Exception", "ExportParam", functions && functions->ExportParam);
    } else {
        ini.WriteString("Exception", "LibInfo", "Unknown");
    }
    SaveHostFile(ini);
}
