// The container's hosted forms: the showing that makes them once, their param streams in the
// container's state file, and the container's own param stream.
#include "modules/wholeticket/fromordcontainer.h"

#include "modules/wholeticket/containeraccounts.h"
#include "modules/wholeticket/containerstate.h"

#include "common/base/launchparams.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/plugincontract.h"
#include "common/orders/orderconfigcover.h"
#include "platform/core/atomicfile.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/ui/combobox.h"

#include <fstream>
#include <iterator>

namespace {

// Creates the order and report forms from the library catalogue, feeds them their saved parameters
// and writes those back. ShowWithData drives the sequence: choose the order class, build the
// entries, create the forms, restore or default their parameters, then show them and apply the
// account choice. Both forms live in hosted_, with orderEntry_ and reportEntry_ as indexes that
// stay negative until a form is recognised. ImportParam reads the container's own settings first
// and then runs that sequence, while ExportParam writes these settings and also the state file.
constexpr const char* kDefaultCaption = "下單帳務";
constexpr UINT kStartLogin = WM_USER + 22; // 1046
constexpr UINT kFocusRequest = WM_USER + 24; // 1048
// The position is the AccountFormType number that launches pass and ExportParam saves, so
// reordering would change saved layouts. For example, 3 gives "TTAccountFormVA".
const char* const kOrderClasses[] = {"TTAccountForm", "TTAccountFormHA", "TTAccountFormHB", "TTAccountFormVA",
                                     "TTAccountFormVB"};

// A number outside the table, such as -1 or 255, falls back to the first class.
const char* OrderClassOf(int type)
{
    return type >= 0 && type < static_cast<int>(std::size(kOrderClasses)) ? kOrderClasses[type] : kOrderClasses[0];
}

// The size is passed explicitly because the form's bytes may contain zeros, where a plain C string
// would end.
std::string StreamText(TMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// False means the file could not be opened. An empty file returns true with empty text, and
// RestoreStateFile treats the two cases differently.
bool ReadWholeFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

TForm* TFromOrdContainer::OrderForm() const
{
    return orderEntry_ >= 0 ? hosted_[static_cast<std::size_t>(orderEntry_)].Form.data() : nullptr;
}

TForm* TFromOrdContainer::ReportForm() const
{
    return reportEntry_ >= 0 ? hosted_[static_cast<std::size_t>(reportEntry_)].Form.data() : nullptr;
}

// An index of -1 gives null, which the import and export helpers below accept.
TFromOrdContainer::THostedForm* TFromOrdContainer::Entry(int index)
{
    return index >= 0 && index < static_cast<int>(hosted_.size()) ? &hosted_[static_cast<std::size_t>(index)] : nullptr;
}

void TFromOrdContainer::ShowWithData(const char* data)
{
    const bool hkap = cover_ && cover_->GetHKAPMode();
    ApplyPreset(0);
    Show();

    TStringList launch;
    const bool withData = data && *data;
    if (withData) {
        // Posted, not sent, so the login request waits in the message queue instead of running
        // inside this call.
        if (!brokerlink::OnLine || !brokerlink::OnLine())
            ::PostMessage(Handle(), kStartLogin, 0, 0);
        SplitParams(data, &launch);
        const int type = std::atoi(launch.Values("CL_ACCOUNTFORMTYPE").c_str());
        // The class can change only before the forms exist. A later launch updates just the number
        // that ExportParam will save.
        if (hosted_.empty())
            orderClass_ = OrderClassOf(type);
        accountFormType_ = type;
    } else if (hosted_.empty() && accountFormType_ != 255) {
        // A restored container comes back with the layout it was saved with.
        orderClass_ = OrderClassOf(accountFormType_);
    }

    // Two entries are added even when no library is found, so this block runs once per container
    // and later calls reuse the forms.
    if (hosted_.empty()) {
        BuildHostedForms();
        CreateHostedForms();
    }
    showNormal();
    LayOut();
    // False means there was no readable file. In the other cases RestoreStateFile has already
    // decided what the forms receive.
    if (!RestoreStateFile())
        ImportDefaults();
    if (TForm* order = OrderForm(); order && !hkap)
        order->Show();
    if (TForm* report = ReportForm())
        report->Show();
    // The hosted forms must exist by now, because the links sent here are meant for them.
    if (hkap) {
        cbbAcct->SetVisible(true);
        FillAccounts();
        SelectAccount();
        SelectionDone();
    }
    // Must follow the selector's first choice: in HKAP mode SelectAccount sends the first row's
    // pair, which would replace a reserved pair applied earlier.
    if (withData) {
        const std::string reserved = launch.Values("CL_RESERVEHACTPAIR");
        if (!reserved.empty())
            ApplyReservedPair(reserved);
    }
    if (!hkap && OrderForm() && brokerlink::OnLine && brokerlink::OnLine())
        ::PostMessage(OrderForm()->Handle(), kFocusRequest, 0, 0);
    ::SendMessage(Handle(), WM_CONTAINERPRESET, 0, 0);
    // The forms and the selector may have become visible since the first layout, so the space is
    // divided again.
    LayOut();
    if (plat::DebugOutputEnabled())
        TraceHosted();
}

void TFromOrdContainer::TraceHosted()
{
    const auto named = [](TForm* form) { return form ? form->Name() : std::string("none"); };
    std::string line = "[TFromOrdContainer] hosted " + orderClass_ + "=" + named(OrderForm()) + " " + reportClass_ +
        "=" + named(ReportForm());
    if (TForm* order = OrderForm()) {
        const QPoint at = order->mapToGlobal(QPoint(0, 0));
        line += " order form at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
            std::to_string(order->width()) + "x" + std::to_string(order->height());
    }
    if (cbbAcct->isVisible()) {
        const QPoint at = cbbAcct->mapToGlobal(QPoint(0, 0));
        line += " selector at " + std::to_string(at.x()) + "," + std::to_string(at.y());
    }
    ::OutputDebugString(line.c_str());
}

void TFromOrdContainer::BuildHostedForms()
{
    const bool qmrx = cover_ && cover_->GetOrderFormQMRX();
    if (qmrx) {
        // The suffix is appended to the members themselves, so a second run would add it twice.
        // The caller's test for an empty hosted_ prevents that.
        orderClass_ += "_QMRX";
        reportClass_ += "_QMRX";
    }
    for (const std::string* name : {&orderClass_, &reportClass_}) {
        THostedForm entry;
        // An unknown class still gets an entry with a null library, which CreateHostedForms skips.
        entry.Library = deskapi::GetLibraryInfo ? deskapi::GetLibraryInfo(name->c_str()) : nullptr;
        hosted_.push_back(std::move(entry));
    }
}

void TFromOrdContainer::CreateHostedForms()
{
    for (std::size_t i = 0; i < hosted_.size(); ++i) {
        THostedForm& entry = hosted_[i];
        TLibFunctions* functions = entry.Library ? entry.Library->GetFunctions() : nullptr;
        // An entry that already has its form is skipped, so repeating the call would not create it
        // twice.
        if (entry.Form || !functions || !functions->ChildCreate)
            continue;
        TForm* form = functions->ChildCreate(this, 0);
        if (!form)
            continue;
        entry.Form = form;
        // The role follows from the name the created form reports, not from the class requested,
        // and the first match for each role wins. A form matching neither keeps its entry but gets
        // no resize hook or parent here.
        const std::string& name = form->Name();
        if (name.find("Account") != std::string::npos && orderEntry_ < 0)
            orderEntry_ = static_cast<int>(i);
        else if (name.find("Report") != std::string::npos && reportEntry_ < 0)
            reportEntry_ = static_cast<int>(i);
        else
            continue;
        // The form keeps running its own resize handler, after the container's layout.
        entry.SavedResize = form->OnResize;
        form->OnResize = [this] { LayOut(); };
        // The host gets the first chance to re-parent by window handle; the direct call below acts
        // only if the parent is still another.
        if (deskapi::SetDLLParent)
            deskapi::SetDLLParent(form->Handle(), Handle());
        if (form->Parent() != this)
            form->SetParent(this);
    }
}

void TFromOrdContainer::ImportDefaults()
{
    for (THostedForm& entry : hosted_) {
        TLibFunctions* functions = entry.Library ? entry.Library->GetFunctions() : nullptr;
        if (entry.Form && functions && functions->ImportParam)
            functions->ImportParam(entry.Form, nullptr, nullptr);
    }
}

bool TFromOrdContainer::RestoreStateFile()
{
    std::string file;
    if (stateFile_.empty() || !ReadWholeFile(stateFile_, file))
        return false;
    // An empty file counts as handled: the forms receive neither saved parameters nor defaults.
    if (file.empty())
        return true;
    TContainerState state;
    if (!ParseContainerState(file, state)) {
        // A truncated or altered file: the forms start from their defaults.
        ImportDefaults();
        return true;
    }
    if (!state.OlderLayout) {
        // A negative result means no setting was found and becomes 0. With the older layout the
        // current setting is left alone.
        const int stayOnTop = ReadStayOnTop(state.OwnText);
        ApplyStayOnTop(stayOnTop < 0 ? 0 : stayOnTop);
    }
    const auto import = [](THostedForm* entry, const std::string& bytes) {
        TLibFunctions* functions = entry && entry->Library ? entry->Library->GetFunctions() : nullptr;
        if (!entry || !entry->Form || !functions || !functions->ImportParam)
            return;
        TMemoryStream stream;
        if (!bytes.empty())
            stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
        // Writing leaves the position at the end, so without this the form would start reading
        // past its data.
        stream.SetPosition(0);
        functions->ImportParam(entry->Form, &stream, nullptr);
    };
    const bool hkap = cover_ && cover_->GetHKAPMode();
    // In HKAP mode the saved order parameters are not restored.
    if (!hkap && !state.OrderStream.empty())
        import(Entry(orderEntry_), state.OrderStream);
    // The report form hears of its part even when it saved nothing.
    import(Entry(reportEntry_), state.ReportStream);
    return true;
}

void TFromOrdContainer::SaveStateFile()
{
    if (stateFile_.empty())
        return;
    // Gives empty text when the form or its export function is absent, so the state is still built
    // with that part empty.
    const auto exported = [](THostedForm* entry) {
        TLibFunctions* functions = entry && entry->Library ? entry->Library->GetFunctions() : nullptr;
        if (!entry || !entry->Form || !functions || !functions->ExportParam)
            return std::string();
        TMemoryStream stream;
        functions->ExportParam(entry->Form, &stream);
        return StreamText(stream);
    };
    const std::string order = exported(Entry(orderEntry_));
    const std::string report = exported(Entry(reportEntry_));
    const std::string file = BuildContainerState(ContainerOwnText(stayOnTop_), order, report);
    const bool written = plat::WriteFileAtomic(stateFile_, file);
    if (plat::DebugOutputEnabled())
        ::OutputDebugString(
            ("[TFromOrdContainer] state " + std::to_string(file.size()) + " bytes " + (written ? "saved" : "not saved"))
                .c_str());
}

void TFromOrdContainer::ApplyParamText(const std::string& text)
{
    TStringList lines;
    lines.SetText(text);
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    const int stayOnTop = ini.ReadInteger("Property", "StayOnTop", -1);
    ApplyStayOnTop(stayOnTop < 0 ? 0 : stayOnTop);
    // The first stream settles the caption, and later ones cannot replace it.
    if (baseCaption_.empty()) {
        baseCaption_ = ini.ReadString("Property", "FormCaption", "");
        if (baseCaption_.empty())
            baseCaption_ = kDefaultCaption;
    }
    // 255 means no type has been set yet. A type already taken from a launch is kept.
    if (accountFormType_ == 255)
        accountFormType_ = ini.ReadInteger("Property", "AccountFormType", 0);
}

void TFromOrdContainer::ImportParam(TStream* params)
{
    std::string text;
    if (params) {
        const std::int64_t size = params->Size() - params->Position();
        // An empty stream, or one of 16777216 bytes or more, is not read. The container is then
        // shown with the default settings.
        if (size > 0 && size < (1 << 24)) {
            text.resize(static_cast<std::size_t>(size));
            params->ReadBuffer(text.data(), static_cast<int>(size));
        }
    }
    ApplyParamText(text);
    ShowWithData(nullptr);
}

void TFromOrdContainer::ExportParam(TStream* params)
{
    if (params) {
        // Truncating first keeps the tail of a longer earlier text from surviving behind the new
        // one.
        params->SetSize(0);
        params->SetPosition(0);
        const std::string text = "[Property]\r\nStayOnTop=" + std::to_string(stayOnTop_) +
            "\r\nAccountFormType=" + std::to_string(accountFormType_) + "\r\nFormCaption=" + baseCaption_ + "\r\n";
        params->WriteBuffer(text.data(), static_cast<int>(text.size()));
    }
    // Runs even when the caller passes no stream, so the hosted forms' parameters are still saved.
    SaveStateFile();
    if (bookKeep_)
        bookKeep_->RemoveMsgBox(0);
}
