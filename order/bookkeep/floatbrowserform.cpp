#include "order/bookkeep/floatbrowserform.h"

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/plugincontract.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"

#include <algorithm>

namespace orderpages {

FLOATBROWSERFORM::FLOATBROWSERFORM(TComponent* owner, TForm* caller, TOrderMsgReceiver* receiver)
    : owner_(owner), caller_(caller), receiver_(receiver)
{
    pages_.Load();
}

std::string FLOATBROWSERFORM::DataText(const std::string& address)
{
    return "WB_URL=" + address;
}

std::string FLOATBROWSERFORM::LaunchList(const std::string& title, int left, int top)
{
    // The title is one value of an "&"-separated list: a "&" or "=" in it could add pairs of
    // its own (another library file among them), so both are left out.
    std::string name;
    for (char c : title)
        if (c != '&' && c != '=')
            name += c;
    return "CL_NAME=" + name +
        "&CL_NEWWINDOW=0&CL_FILE=ChildForms\\PageView.dll&CL_WIDTH=" + std::to_string(kFloatPageWidth) +
        "&CL_HEIGHT=" + std::to_string(kFloatPageHeight) + "&CL_TOP=" + std::to_string(top) +
        "&CL_LEFT=" + std::to_string(left) + "&CL_RECVKEY=1&CL_ALWAYSONTOP=1&";
}

TForm* FLOATBROWSERFORM::OpenFloatPage(records::AccountRecord* account, int kind)
{
    const TPage* page = pages_.Page(kind);
    if (!page || page->Address.empty())
        return nullptr;
    title_ = page->Title;
    std::string address = pages_.Address(receiver_, account, kind);
    if (address.empty())
        return nullptr;
    std::replace(address.begin(), address.end(), '?', '&');
    launched_ = address;
    TLibInfo* info = deskapi::GetLibraryInfo ? deskapi::GetLibraryInfo("TFormBrowser") : nullptr;
    TLibFunctions* functions = info ? info->GetFunctions() : nullptr;
    if (!functions || !functions->Execute)
        return nullptr;
    const int left = (Screen->Width() - kFloatPageWidth) / 2;
    const int top = (Screen->Height() - kFloatPageHeight) / 2;
    return functions->Execute(owner_, caller_, DataText(address).c_str(), LaunchList(title_, left, top).c_str());
}

} // namespace orderpages
