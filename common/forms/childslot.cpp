#include "common/forms/childslot.h"

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/plugincontract.h"
#include "common/forms/synclist.h"
#include "platform/core/messages.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/ui/form.h"

#include <algorithm>

namespace {

constexpr const char* kParamKey = "Param";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

TChildSlot::TChildSlot(TForm* shell, const std::string& className)
    : shell_(shell), className_(className), param_(std::make_unique<TMemoryStream>())
{
    library_ = deskapi::GetLibraryInfo && !className_.empty() ? deskapi::GetLibraryInfo(className_.c_str()) : nullptr;
    if (!library_ || !shell_)
        return;
    TLibFunctions* functions = Functions();
    if (!functions || !functions->ChildCreate)
        return;
    // Mode 0: a pop-up form owned by the shell, which the shell then holds as a child window.
    form_ = functions->ChildCreate(shell_, 0);
    if (!form_)
        return;
    // A module window makes itself an MDI child whoever owns it; held by the shell it is a plain
    // form, so that the host takes the shell for the frame's child it lives in (window links,
    // child status) rather than the hosted form.
    if (form_->FormStyle() == fsMDIChild)
        form_->SetFormStyle(fsNormal);
    if (deskapi::SetDLLParent)
        deskapi::SetDLLParent(form_->Handle(), shell_->Handle());
    else
        form_->SetParent(shell_);
    form_->Show();
}

TChildSlot::~TChildSlot()
{
    DestroyForm();
}

TLibFunctions* TChildSlot::Functions() const
{
    return library_ ? library_->GetFunctions() : nullptr;
}

void TChildSlot::Import()
{
    param_->SetPosition(0);
    TLibFunctions* functions = Live() ? Functions() : nullptr;
    if (functions && functions->ImportParam)
        functions->ImportParam(Form(), param_.get(), nullptr);
}

void TChildSlot::Export()
{
    TLibFunctions* functions = Live() ? Functions() : nullptr;
    if (!functions || !functions->ExportParam)
        return;
    param_->Clear();
    functions->ExportParam(Form(), param_.get());
    param_->SetPosition(0);
}

void TChildSlot::ShortCut(TWMKey* key, bool* handled)
{
    TLibFunctions* functions = Live() ? Functions() : nullptr;
    if (functions && functions->ShortCutEvent)
        functions->ShortCutEvent(Form(), key, handled);
}

void TChildSlot::Sleep()
{
    TLibFunctions* functions = Live() ? Functions() : nullptr;
    if (functions && functions->GoSleep)
        functions->GoSleep(Form());
}

void TChildSlot::Wake()
{
    TLibFunctions* functions = Live() ? Functions() : nullptr;
    if (functions && functions->WakeUp)
        functions->WakeUp(Form());
}

void TChildSlot::Place(int left, int top, int width, int height)
{
    if (TForm* form = Live() ? Form() : nullptr)
        form->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
}

LRESULT TChildSlot::Send(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    TForm* form = Live() ? Form() : nullptr;
    return form ? ::SendMessage(form->Handle(), msg, wParam, lParam) : 0;
}

void TChildSlot::DestroyForm()
{
    TForm* form = Form();
    form_ = nullptr;
    if (!form)
        return;
    TLibFunctions* functions = Functions();
    if (functions && functions->ChildDestroy)
        functions->ChildDestroy(form);
    else
        form->Free();
}

namespace childslot {

std::string HexText(const void* data, std::size_t size)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

std::string HexText(const TMemoryStream& stream)
{
    const std::int64_t size = stream.Size();
    return size > 0 ? HexText(stream.Memory(), static_cast<std::size_t>(size)) : std::string();
}

std::optional<std::string> HexBytes(std::string_view text, std::size_t maxBytes)
{
    if (text.size() % 2 != 0 || text.size() / 2 > maxBytes)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

void ReadParams(const TMemIniFile& ini, TChildSlots& list)
{
    for (auto& slot : list) {
        TMemoryStream* stream = slot->Param();
        stream->Clear();
        const std::optional<std::string> bytes =
            HexBytes(ini.ReadString(slot->ClassName(), kParamKey, ""), MaxChildStateBytes);
        if (bytes && !bytes->empty())
            stream->WriteBuffer(bytes->data(), static_cast<int>(bytes->size()));
        stream->SetPosition(0);
    }
}

void WriteParams(TMemIniFile& ini, TChildSlots& list)
{
    for (auto& slot : list) {
        slot->Export();
        ini.WriteString(slot->ClassName(), kParamKey, HexText(*slot->Param()));
    }
}

void Forward(const TChildSlots& list, UINT msg, WPARAM wParam, LPARAM lParam, const TForm* except)
{
    // A receiver may change the list (a hosted window that rebuilds its shell's children):
    // the forms to reach are taken first.
    std::vector<QPointer<TForm>> forms;
    for (const auto& slot : list)
        if (slot->Live() && slot->Form() != except)
            forms.emplace_back(slot->Form());
    for (const QPointer<TForm>& form : forms)
        if (form)
            ::SendMessage(form->Handle(), msg, wParam, lParam);
}

void Clear(TChildSlots& list)
{
    while (!list.empty()) {
        std::unique_ptr<TChildSlot> last = std::move(list.back());
        list.pop_back();
        last.reset();
    }
}

bool HostsForm(const TChildSlots& list, const TForm* form)
{
    if (!form)
        return false;
    for (const auto& slot : list) {
        const TForm* hosted = slot->Live() ? slot->Form() : nullptr;
        if (hosted && (hosted == form || hosted->isAncestorOf(form)))
            return true;
    }
    return false;
}

} // namespace childslot

TShellLinks::TShellLinks() = default;
TShellLinks::~TShellLinks() = default;

bool TShellLinks::Relay(const TForm* shell, const TChildSlots& list, const TSyncLinkRecord* record)
{
    if (!shell || !record || !record->List || !childslot::HostsForm(list, record->Source) || depth_ >= MaxDepth)
        return false;
    if (static_cast<int>(mailboxes_.size()) <= depth_)
        mailboxes_.push_back(std::make_unique<TSyncList>());
    const int box = depth_;
    mailboxes_[static_cast<std::size_t>(box)]->Assign(record->List);
    ++depth_;
    TSyncNotice notice{shell->Handle(), box, record->List->Mask()};
    childslot::Forward(list, VNTR_SYNCLINK, reinterpret_cast<WPARAM>(record->Source), reinterpret_cast<LPARAM>(&notice),
                       record->Source);
    --depth_;
    return true;
}

LRESULT TShellLinks::Pull(WPARAM request, LPARAM index) const
{
    const auto box = static_cast<std::size_t>(index & 0xFFFF);
    if (box >= mailboxes_.size())
        return 0;
    const TSyncList& list = *mailboxes_[box];
    if (request == VNTR_SYNCCOUNT)
        return list.Count();
    if (request == VNTR_SYNCITEM)
        return reinterpret_cast<LRESULT>(
            list.GetItem(static_cast<int>((static_cast<std::uint64_t>(index) >> 16) & 0xFFFF)));
    return 0;
}

bool TShellLinks::Handle(const TForm* shell, const TChildSlots& list, UINT msg, WPARAM wParam, LPARAM lParam,
                         LRESULT& result)
{
    result = 0;
    switch (msg) {
    case VNTR_SYNCHOSTED:
        Relay(shell, list, reinterpret_cast<const TSyncLinkRecord*>(lParam));
        return true;
    case VNTR_SYNCPULL:
        result = Pull(wParam, lParam);
        return true;
    case VNTR_SYNCLINK: {
        const auto* sender = reinterpret_cast<const TForm*>(wParam);
        if (!childslot::HostsForm(list, sender))
            childslot::Forward(list, msg, wParam, lParam, sender);
        return true;
    }
    default:
        return false;
    }
}
