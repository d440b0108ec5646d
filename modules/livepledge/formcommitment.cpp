/*
 * Ties an account list to a web view: choosing an account reads the settings section for its type,
 * builds a web address from that section and the account's fields, and opens it. Listing, records
 * from linked windows and the param stream all lead to ComboBoxAccountChange, which sets current_,
 * then fills section_, then opens the page. PageAddress works from whatever section_ holds, so
 * that order matters. Order link notices arrive in WndProc and either list the accounts again or
 * only refresh their texts. section_ and sync_ exist only between MDIChildCreate and
 * MDIChildDestroy, so code that can run outside that span tests them for null.
 */
#include "modules/livepledge/formcommitment.h"

#include "common/base/launchparams.h"
#include "common/base/urlscrambler.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "components/forms/formbuilder.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/wincontrol.h"
#include "platform/web/webview.h"

#include <QtGui/QFont>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using TCommitmentControlRow = formbuilder::TControlRow<TFormCommitment, TPanel, TComboBox, TLabel>;
using F = TFormCommitment;
// The handler name in the ComboBoxAccount row must match the one BuildControls passes to Handlers,
// or the list's change event stays unbound.
const TCommitmentControlRow ControlRows[] = {
    {"Panel1", &F::Panel1, "FormCommitment", 0, 0, 433, 33, "Align=alTop\nBevelOuter=bvNone", ""},
    {"ComboBoxAccount", &F::ComboBoxAccount, "Panel1", 4, 5, 300, 24, "Style=csDropDownList",
     "OnChange=ComboBoxAccountChange"},
    {"LabelNoPage", &F::LabelNoPage, "Panel1", 312, 8, 600, 18, "Visible=False\nFontColor=clMaroon", ""},
};

// Callback for ListOrderAccount; data is the accounts_ vector. The pointers gathered are borrowed:
// nothing in this class deletes a record.
void CollectAccount(void* item, void* data)
{
    if (item)
        static_cast<std::vector<records::AccountRecord*>*>(data)->push_back(static_cast<records::AccountRecord*>(item));
}

const char* TypeLabel(char type)
{
    switch (type) {
    case 'F':
        return "期貨";
    case 'M':
        return "證期";
    case 'S':
        return "國外";
    case 'T':
        return "證券";
    default:
        return " -- ";
    }
}

// 'F' and 'M' share one section, and a type that is none of 'F', 'M' or 'S' falls to "Stock".
// OpenPage uses the same choice in its notice, so the window names the section that was really
// read.
const char* SectionOf(char type)
{
    if (type == 'F' || type == 'M')
        return "Future";
    if (type == 'S')
        return "IntFuture";
    return "Stock";
}

// Settings values and account fields (customer names in code page 950 among them) are pasted
// into the query: every byte outside the unreserved set is percent-encoded, so a "&", "=" or
// "#" in a value can neither add nor cut a parameter. Double-byte text keeps its bytes.
std::string QueryEncoded(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Taken as unsigned so that a double-byte text's bytes above 0x7F give table indexes from 0 to
    // 15; a signed char would index before the table.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Two hex digits, high half first: "&" is 0x26 and becomes "%26".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

bool IsWebAddress(const std::string& url)
{
    const std::string lower = LowerCase(url.substr(0, 8));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// An account field by its report tag; false for a tag the page cannot ask for.
bool AccountField(records::AccountRecord* account, int tag, std::string& text)
{
    TOrderAcct acct(account);
    // The texts stay in the account's own code page, unlike those of AccountLabel, because
    // PageAddress sums, scrambles and encodes their bytes. An unknown tag leaves text as it was.
    switch (tag) {
    case 4:
        text = acct.GetBranchCode().bytes;
        return true;
    case 5:
        text = acct.GetAccountNo().bytes;
        return true;
    case 28:
        text = acct.GetIdText().bytes;
        return true;
    case 29:
        text = acct.GetHolderName().bytes;
        return true;
    default:
        return false;
    }
}

// A saved key field from the param stream, cut to 15 bytes on a character boundary.
template <std::size_t N>
void PutKeyField(char (&field)[N], const std::string& text)
{
    // The field must hold at least 15 bytes, and 16 for a closing zero to remain after a
    // full-length text. Clearing it first leaves zeros behind a shorter one.
    const std::string cut = plat::Cp950CutToWidth(text, 15);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

} // namespace

TFormCommitment::TFormCommitment(TComponent* owner) : TMDIChild(owner)
{
    moduleframe::Attach();
    SetName("FormCommitment");
    TForm::SetCaption(kCaption);
    resize(433, 388);
    SetKeyPreview(true);
    // Controls are made before OnResize is set, since that handler uses Panel1 and WebBrowser1,
    // which are null until then.
    BuildControls();
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnClose = [this](TCloseAction& action) {
        MDIChildClose();
        // caFree has a close free the form instead of hiding it.
        action = caFree;
    };
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(oldHandle, newHandle);
    };
    OnResize = [this] {
        // The view takes what the panel leaves: at height 388 with a 33-high panel it starts at 33
        // and is 355 high. The max keeps the height from going negative in a very low window.
        const int top = Panel1->y() + Panel1->height();
        WebBrowser1->setGeometry(0, top, width(), std::max(0, height() - top));
    };
    if (TMDIChild::MDIClientOf(owner))
        SetFormStyle(fsMDIChild);
    // Centred on the screen when it is a window of its own.
    if (!MDIClientOf(owner)) {
        // Left and Top are added because a monitor's area need not start at 0. On a 1920-wide
        // monitor starting at 0 the left edge is (1920 - 433) / 2 = 743.
        const TRect area = Screen->Monitors(0).BoundsRect;
        SetLeft(area.Left + (area.Width() - 433) / 2);
        SetTop(area.Top + (area.Height() - 388) / 2);
    }
}

TFormCommitment::~TFormCommitment()
{
    // Covers a form deleted without OnDestroy having run; if it has run, destroyed_ makes this
    // call do nothing. The handlers are then cleared because their lambdas hold this, and the base
    // destructors must not call into a part already gone.
    MDIChildDestroy();
    OnCreate = nullptr;
    OnDestroy = nullptr;
    OnClose = nullptr;
    OnHandleChanged = nullptr;
    OnResize = nullptr;
}

void TFormCommitment::BuildControls()
{
    using namespace formbuilder;
    Build(this, "FormCommitment", ControlRows, Handlers(Handler("ComboBoxAccountChange", &F::ComboBoxAccountChange)));
    // The font can be set only after Build, which fills the ComboBoxAccount pointer.
    QFont font = ComboBoxAccount->font();
    font.setFamily(QStringLiteral("細明體"));
    font.setPixelSize(15);
    ComboBoxAccount->setFont(font);
    WebBrowser1 = new plat::TWebView(this);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setGeometry(0, 33, 433, 388 - 33);
}

// ---- form events -------------------------------------------------------------------------------

void TFormCommitment::MDIChildCreate()
{
    current_ = nullptr;
    std::memset(&savedKey_, 0, sizeof savedKey_);
    accounts_.clear();
    section_ = std::make_unique<TStringList>();
    sync_ = std::make_unique<TSyncCtrl>(this);
    sync_->OnSyncData = [this](TSyncItem* item) { SyncAccount(item); };
    // The broker's pages read the scrambled fields with the order settings' key, the same one
    // the order data store's pages use.
    scrambleKey_ = COrderCfgTypeCover(1).GetURLParamKey(DefaultScrambleKey);
    if (scrambleKey_.empty())
        scrambleKey_ = DefaultScrambleKey;
    // Must come last: listing selects an account and opens its page at once, which needs section_,
    // sync_ and scrambleKey_ ready.
    ListFuturesAccounts();
}

void TFormCommitment::MDIChildDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // Ends the registration MDIChildHandleChanged made for this handle. The brokerlink entries may
    // be unbound, so each is tested before it is called.
    if (HandleAllocated() && brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(Handle());
    sync_.reset();
    section_.reset();
    accounts_.clear();
    current_ = nullptr;
}

// Nothing is released at close; MDIChildDestroy does that when the form goes.
void TFormCommitment::MDIChildClose() { }

void TFormCommitment::MDIChildHandleChanged(HWND oldHandle, HWND newHandle)
{
    // A window made again may keep its handle: that registration stays as it is, where closing
    // the old one after opening the new would end it.
    if (oldHandle == newHandle)
        return;
    // The new handle is registered before the old one is dropped, so notices keep a receiver
    // throughout. A null newHandle only closes, and a null oldHandle only opens.
    if (newHandle && brokerlink::OpenOrderReport)
        brokerlink::OpenOrderReport(newHandle);
    if (oldHandle && brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(oldHandle);
}

LRESULT TFormCommitment::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ORDERNOTICE:
        AccountNotice(wParam, lParam);
        return 0;
    case VNTR_SYNCLINK:
        // A link message can come before MDIChildCreate or after MDIChildDestroy, when there is no
        // sync_. Otherwise a received item reaches SyncAccount through OnSyncData.
        if (sync_)
            sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// ---- accounts ----------------------------------------------------------------------------------

std::string TFormCommitment::AccountLabel(records::AccountRecord* account)
{
    // Converted to UTF-8 for display. An account without a holder's name gives "(期貨)9A95-0098766"
    // with no trailing space; the name is added after a space once it is known.
    TOrderAcct acct(account);
    const std::string branch = plat::Cp950ToUtf8(acct.GetBranchCode().bytes);
    const std::string number = plat::Cp950ToUtf8(acct.GetAccountNo().bytes);
    const std::string holder = plat::Cp950ToUtf8(acct.GetHolderName().bytes);
    std::string text = std::string("(") + TypeLabel(acct.GetAccountType()) + ")" + branch + "-" + number;
    if (!holder.empty())
        text += " " + holder;
    return text;
}

void TFormCommitment::ListFuturesAccounts()
{
    // accounts_ takes every type the link reports, while the combo box gets only type 'F'.
    // current_ is kept, so the user's choice survives a new listing.
    accounts_.clear();
    ComboBoxAccount->Clear();
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(&CollectAccount, &accounts_);
    if (!accounts_.empty()) {
        // With nothing chosen yet, a key that LoadParam stored but could not find is looked up
        // again here, now that accounts have arrived.
        if (!current_ && brokerlink::OrderAccount)
            current_ = brokerlink::OrderAccount(&savedKey_);
        for (records::AccountRecord* account : accounts_)
            if (TOrderAcct(account).GetAccountType() == 'F')
                ComboBoxAccount->AddItem(AccountLabel(account), account);
    }
    // Selecting also opens the page again, even when the account is the same as before.
    SelectCurrent();
    TraceAccounts();
}

void TFormCommitment::TraceAccounts() const
{
    // The account texts only: page addresses carry account fields and are never written out.
    std::string text;
    for (int i = 0; i < ComboBoxAccount->ItemCount(); ++i)
        text += (i ? "|" : "") + ComboBoxAccount->ItemText(i);
    OutputDebugString(
        ("[TFormCommitment] accounts " + text + " chosen " + std::to_string(ComboBoxAccount->ItemIndex())).c_str());
}

void TFormCommitment::SelectCurrent()
{
    // An empty list changes nothing: current_ and the page stay until accounts are listed.
    if (ComboBoxAccount->ItemCount() == 0)
        return;
    // Matched by pointer. If current_ is not in the list, for instance because it is not a futures
    // account, the first item is taken and ComboBoxAccountChange replaces current_ with it.
    const int index = current_ ? ComboBoxAccount->IndexOfObject(current_) : -1;
    ComboBoxAccount->SetItemIndex(index < 0 ? 0 : index);
    ComboBoxAccountChange(nullptr);
}

void TFormCommitment::ComboBoxAccountChange(TComponent* sender)
{
    if (ComboBoxAccount->ItemIndex() < 0)
        return;
    current_ = static_cast<records::AccountRecord*>(ComboBoxAccount->SelectedObject());
    ReadSection(current_);
    OpenPage(current_);
    // A null sender marks a choice made by the program, which is not sent on. Without this test
    // SyncAccount would broadcast each account it had just received back to the linked windows.
    if (sender && sync_) {
        sync_->ClearData();
        // The pair is left null and the account is set, which SyncAccount in another such window
        // reads through its link->Account branch.
        TLadderAccountLink link{0, 0, nullptr, current_};
        sync_->AddData(VNTR_SYNCLADDERACCOUNT, sizeof link, &link);
        sync_->Broadcast();
    }
}

// Kind 2, sub-kind 4 is the record ComboBoxAccountChange sends. Size is checked before Data is
// read as a TLadderAccountLink; a longer record is accepted.
void TFormCommitment::SyncAccount(TSyncItem* item)
{
    // The record comes from another window: only the two account words are read, and only an
    // account this list shows is taken.
    if (!item || SyncItemKind(item->Id) != 2 || SyncItemSubKind(item->Id) != 4 || !item->Data ||
        item->Size < static_cast<std::int32_t>(sizeof(TLadderAccountLink)))
        return;
    const auto* link = static_cast<const TLadderAccountLink*>(item->Data);
    // A pair, when given, decides the account and link->Account is ignored.
    records::AccountRecord* account =
        link->AccountPair ? TAcctPair(link->AccountPair).GetOrderAccountRecord() : link->Account;
    if (!account)
        return;
    const int index = ComboBoxAccount->IndexOfObject(account);
    if (index < 0)
        return;
    ComboBoxAccount->SetItemIndex(index);
    ComboBoxAccountChange(nullptr);
}

void TFormCommitment::AccountNotice(WPARAM wParam, LPARAM lParam)
{
    // The category is the low word and the function the high word: 0x00010009 is category 9,
    // function 1. That notice lists the accounts again only with lParam -1, while functions 9 and
    // 11 do so with any lParam.
    const int category = static_cast<int>(wParam & 0xFFFF);
    const int function = static_cast<int>((wParam >> 16) & 0xFFFF);
    if (category == 9 && ((function == 1 && lParam == -1) || function == 9 || function == 11))
        ListFuturesAccounts();
    else if (category == 1001 && function == 2)
        ListFuturesAccounts();
    else if (lParam == -1 && ((category == 9 && function == 14) || (category == 2 && function == 1)))
        RefreshAccountLabels();
}

void TFormCommitment::RefreshAccountLabels()
{
    // The log-in list carries no holder's name; the account items and updates that follow it
    // do. The texts follow them without choosing anything again; the page opens again only
    // when a field its address carries has come since it was opened (the name arrived after
    // the list had opened the page without it).
    for (int i = 0; i < ComboBoxAccount->ItemCount(); ++i) {
        auto* account = static_cast<records::AccountRecord*>(ComboBoxAccount->ItemObject(i));
        const std::string text = AccountLabel(account);
        if (ComboBoxAccount->ItemText(i) != text)
            ComboBoxAccount->setItemText(i, QString::fromStdString(text));
    }
    TraceAccounts();
    // current_ is looked up in the list before its fields are read again, and an empty
    // openedAddress_ means there is no opened page to bring up to date.
    if (current_ && !openedAddress_.empty() && ComboBoxAccount->IndexOfObject(current_) >= 0) {
        // Uses the section read at the last choice, so an edit to the settings file has no effect
        // here. With who=$29 in it, an address ending in "who=" gains the name and differs;
        // without such a line the page is left alone.
        const std::string address = PageAddress(current_);
        // If Navigate fails, openedAddress_ keeps the old address and the next refresh tries
        // again.
        if (!address.empty() && address != openedAddress_ && WebBrowser1->Navigate(address))
            openedAddress_ = address;
    }
}

// ---- page --------------------------------------------------------------------------------------

std::string TFormCommitment::SettingsPath() const
{
    std::string root = PlatformFolder(plat::kFolderRoot);
    if (root.empty())
        root = plat::AppRoot();
    return IncludeTrailingPathDelimiter(root) + "System/" + kSettingsFile;
}

void TFormCommitment::ReadSection(records::AccountRecord* account)
{
    if (!section_)
        return;
    // Cleared before the early return, so a missing file or null account leaves an empty section,
    // which PageAddress takes as no page, and not the lines of the account before. The file is
    // read at each choice, so edited settings count from the next one.
    section_->Clear();
    const std::string path = SettingsPath();
    if (!account || !FileExists(path))
        return;
    TMemIniFile ini(path);
    ini.ReadSectionValues(SectionOf(TOrderAcct(account).GetAccountType()), section_.get());
}

std::string TFormCommitment::PageAddress(records::AccountRecord* account) const
{
    if (!account || !section_ || section_->Count() == 0)
        return {};
    const std::string encode = section_->Values("Encode");
    const std::string key = section_->Values("key");
    const std::string url = section_->Values("url");
    const std::string chksum = section_->Values("chksum");
    // The address comes from a settings file: only a web address is opened.
    if (url.empty() || !IsWebAddress(url))
        return {};
    std::int32_t sum = 0;
    std::string query;
    // The first parameter brings the "?" and later ones "&", so a section that adds none opens
    // exactly its url.
    auto add = [&query](const std::string& name, const std::string& value) {
        query += query.empty() ? '?' : '&';
        query += QueryEncoded(name) + "=" + QueryEncoded(value);
    };
    for (int i = 0; i < section_->Count(); ++i) {
        const std::string name = section_->Names(i);
        const std::string value = section_->ValueFromIndex(i);
        // A value without a leading "$" is sent as written, and an empty one as "name=". The key
        // line is sent as well; only the three names below are held back.
        if (value.empty() || value[0] != '$') {
            if (name == "Encode" || name == "url" || name == "chksum")
                continue;
            add(name, value);
            continue;
        }
        std::string field;
        // "$4" asks for tag 4. "$x" reads as 0, which AccountField refuses, so the whole parameter
        // is left out.
        if (!AccountField(account, std::atoi(value.c_str() + 1), field))
            continue;
        // Cut before summing and scrambling, so both work on the same bytes.
        field = plat::Cp950CutToWidth(field, kFieldWidth);
        if (encode == "KVT") {
            // Summed over the plain text, so it must come before the scrambling. "9A95" gives 232
            // and "0098765" gives 371, together 603. With any other Encode value the sum stays 0.
            sum += TextCheckSum(field.c_str());
            std::string buffer = field;
            // ScrambleIdText changes the text in place and is given no length, so the buffer
            // carries its own closing zero. Reading it back through c_str() drops that zero, which
            // would otherwise be encoded as "%00".
            buffer.push_back('\0');
            ScrambleIdText(key.c_str(), buffer.data(), scrambleKey_);
            field = buffer.c_str();
        }
        add(name, field);
    }
    // The chksum value only switches the sum on; its parameter name is that of the section's last
    // line. With "last=x" at the end the query closes with "last=x&last=0". Count() is at least 1
    // here, as an empty section returned earlier.
    if (!chksum.empty())
        add(section_->Names(section_->Count() - 1), std::to_string(sum));
    return url + query;
}

void TFormCommitment::OpenPage(records::AccountRecord* account)
{
    const std::string address = PageAddress(account);
    // Cleared first, so after a missing address or a failed Navigate it stays empty and
    // RefreshAccountLabels does not open a page by itself.
    openedAddress_.clear();
    // Without an address no page opens: the window says why.
    LabelNoPage->SetVisible(account && address.empty());
    if (account && address.empty())
        LabelNoPage->SetCaption(std::string("此帳號類別未設定權益網頁（System/") + kSettingsFile + " [" +
                                SectionOf(TOrderAcct(account).GetAccountType()) + "] url）");
    if (!address.empty() && WebBrowser1->Navigate(address))
        openedAddress_ = address;
}

// ---- param stream ------------------------------------------------------------------------------

void TFormCommitment::LoadParam(TStream* params)
{
    if (!params)
        return;
    TMemIniFile ini("");
    ini.LoadFromStream(params);
    // Class and version must both match; otherwise the stream is ignored and the present choice
    // stands.
    if (ini.ReadString("HeadInfo", "ClassName", "") != kClassName ||
        ini.ReadString("HeadInfo", "Version", "") != kVersion)
        return;
    std::memset(&savedKey_, 0, sizeof savedKey_);
    PutKeyField(savedKey_.BranchCode, ini.ReadString("LastAccount", "BranchNo", ""));
    PutKeyField(savedKey_.AccountNo, ini.ReadString("LastAccount", "Account", ""));
    // Stored as the character's number: 70 is 'F'.
    savedKey_.AccountType = static_cast<char>(ini.ReadInteger("LastAccount", "AcctType", 0));
    records::AccountRecord* found = brokerlink::OrderAccount ? brokerlink::OrderAccount(&savedKey_) : nullptr;
    // An account not found leaves the choice alone, but savedKey_ keeps the key for a later
    // ListFuturesAccounts or SaveParam.
    if (found) {
        current_ = found;
        SelectCurrent();
    }
}

void TFormCommitment::SaveParam(TStream* params)
{
    if (!params)
        return;
    TMemIniFile ini("");
    ini.WriteString("HeadInfo", "ClassName", kClassName);
    ini.WriteString("HeadInfo", "Version", kVersion);
    // The chosen account replaces the saved key. With none chosen, the key loaded earlier is
    // written back, so a window that never got its accounts does not lose it.
    if (current_)
        savedKey_ = TOrderAcct(current_).GetAccountKey();
    // Without both a branch and a number only the HeadInfo section is written.
    if (savedKey_.BranchCode[0] && savedKey_.AccountNo[0]) {
        ini.WriteString("LastAccount", "BranchNo", records::FieldString(savedKey_.BranchCode));
        ini.WriteString("LastAccount", "Account", records::FieldString(savedKey_.AccountNo));
        ini.WriteInteger("LastAccount", "AcctType", static_cast<unsigned char>(savedKey_.AccountType));
    }
    ini.SaveToStream(params);
}

// ---- module frame ------------------------------------------------------------------------------

void TFormCommitment::ApplyLaunchParams(TStrings* list, const char*)
{
    // The present caption is the default, so launching again without a name keeps the title.
    SetCaption(GetParamText(CL_NAME_INDEX, list, Caption()));
    Show();
}

void TFormCommitment::ShortCutEvent(TWMKey*, bool*)
{
    // The window has no short-cut handler of its own.
}
