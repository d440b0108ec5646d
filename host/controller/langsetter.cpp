/*
 * Keeps four program-wide function pointers in step with the language library that the base class
 * holds. They are looked up again on construction and after each SetPath, and cleared on
 * destruction. All objects of the class share them, so destroying one clears them for the others
 * too.
 */
#include "host/controller/langsetter.h"

#include "platform/core/library.h"

namespace langsetter {
CreateTongueBox_fn CreateTongueBox = nullptr;
SetLangInstance_fn SetLangInstance = nullptr;
SetLangFileName_fn SetLangFileName = nullptr;
SetLanguageID_fn SetLanguageID = nullptr;
} // namespace langsetter

namespace {

void ClearSetter()
{
    langsetter::CreateTongueBox = nullptr;
    langsetter::SetLangInstance = nullptr;
    langsetter::SetLangFileName = nullptr;
    langsetter::SetLanguageID = nullptr;
}

} // namespace

TLangSetterInterface::TLangSetterInterface(const std::string& folder) : TTongueBoxInterface(folder)
{
    BindSetter();
}

TLangSetterInterface::~TLangSetterInterface()
{
    // The library goes with the base; no pointer may aim into it afterwards.
    ClearSetter();
}

void TLangSetterInterface::SetPath(const std::string& folder)
{
    // The base goes first, so that BindSetter asks for the handle after the folder has changed.
    TTongueBoxInterface::SetPath(folder);
    BindSetter();
}

void TLangSetterInterface::BindSetter()
{
    const HMODULE module = Handle();
    if (!module) {
        // Without a module the old addresses must not stay behind, as they may point into a
        // library that is gone.
        ClearSetter();
        return;
    }
    langsetter::CreateTongueBox =
        reinterpret_cast<langsetter::CreateTongueBox_fn>(::GetProcAddress(module, "CreateTongueBox"));
    langsetter::SetLangInstance =
        reinterpret_cast<langsetter::SetLangInstance_fn>(::GetProcAddress(module, "SetLangInstance"));
    langsetter::SetLangFileName =
        reinterpret_cast<langsetter::SetLangFileName_fn>(::GetProcAddress(module, "SetLangFileName"));
    langsetter::SetLanguageID =
        reinterpret_cast<langsetter::SetLanguageID_fn>(::GetProcAddress(module, "SetLanguageID"));
}
