/*
 * Hosts the two boards and decides which of them gets each message. Loading a state creates the
 * boards and the link receiver; until then messages for a board are dropped. Mouse input chooses
 * the active board, which takes quote notices, shortcuts and symbols that are not recognised as
 * options. Options are routed by their name, and the board last routed to also decides where a
 * later side message goes.
 */
#include "modules/twinstrike/mdicdbloptform.h"

#include "modules/twinstrike/dbloptstate.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/framemessages.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/plugincontract.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/synclist.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "components/forms/formbuilder.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/panel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>

#include <cstddef>
#include <cstring>

TMDICDblOptForm* _MDICDblOptForm = nullptr;

namespace {

// Compared with the upper 16 bits of a sync item's Id.
constexpr WORD kPairWithSides = 6;
constexpr WORD kPair = 7;

using TDblOptControlRow = formbuilder::TControlRow<TMDICDblOptForm, TPanel>;

const TDblOptControlRow ControlRows[] = {
    {"BevelMid", &TMDICDblOptForm::BevelMid, "MDICDblOptForm", 0, 0, 3, 300, "Caption=\nBevelOuter=bvLowered", ""},
};

// Rewinds first, so the stream's current position does not matter, and trims the result to the
// count actually read. A null or empty stream gives an empty string, which decodes as an invalid
// state.
std::string ReadAll(TStream* stream)
{
    if (!stream || stream->Size() <= 0)
        return std::string();
    std::string bytes(static_cast<std::size_t>(stream->Size()), '\0');
    stream->SetPosition(0);
    bytes.resize(static_cast<std::size_t>(stream->Read(bytes.data(), static_cast<int>(bytes.size()))));
    return bytes;
}

} // namespace

TMDICDblOptForm::TMDICDblOptForm(TComponent* owner, TFormStyle style) : TMDIChild(owner)
{
    SetName("MDICDblOptForm");
    SetCaption("多功能視窗");
    resize(720, 300);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setMouseTracking(true);
    formbuilder::Build(this, "MDICDblOptForm", ControlRows, formbuilder::Handlers());
    OnDestroy = [this] { FormDestroy(); };
    OnClose = [this](TCloseAction& action) {
        action = caFree;
        if (_MDICDblOptForm == this)
            _MDICDblOptForm = nullptr;
    };
    OnResize = [this] { FormResize(); };
    // When this window gets a new handle, the board windows are attached to it again through the
    // host; a handle going to null is ignored.
    OnHandleChanged = [this](TComponent*, HWND, HWND newHandle) {
        if (!newHandle || !deskapi::SetDLLParent)
            return;
        for (auto& board : boards_)
            if (board && board->Form())
                deskapi::SetDLLParent(board->Form()->Handle(), newHandle);
    };
    // A click anywhere over a board activates it, as the window's mouse activation does.
    QCoreApplication::instance()->installEventFilter(this);
    SetFormStyle(style);
}

TMDICDblOptForm::~TMDICDblOptForm()
{
    FormDestroy();
}

// Can run twice, from OnDestroy and from the destructor, so each step must tolerate a repeat: the
// slots and sync_ are already empty then, and the global is cleared only while it still points
// here.
void TMDICDblOptForm::FormDestroy()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    for (auto it = boards_.rbegin(); it != boards_.rend(); ++it)
        it->reset();
    sync_.reset();
    if (_MDICDblOptForm == this)
        _MDICDblOptForm = nullptr;
}

// The common test for a usable board: index in range, slot created and live. Callers rely on its
// null result instead of checking the slot themselves.
TForm* TMDICDblOptForm::Board(int index) const
{
    if (index < 0 || index > 1 || !boards_[static_cast<std::size_t>(index)])
        return nullptr;
    const TChildSlot& slot = *boards_[static_cast<std::size_t>(index)];
    return slot.Live() ? slot.Form() : nullptr;
}

LRESULT TMDICDblOptForm::SendToBoard(int index, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return Board(index) ? boards_[static_cast<std::size_t>(index)]->Send(msg, wParam, lParam) : 0;
}

void TMDICDblOptForm::LoadState(TStream* stream)
{
    const TDblOptState state = DecodeDblOptState(ReadAll(stream));
    // Both streams are overwritten, so a board missing from the new state does not keep bytes from
    // an earlier load.
    for (std::size_t i = 0; i < 2; ++i)
        streams_[i] = state.Valid && state.Boards[i] ? *state.Boards[i] : std::string();
    CreateBoards();
}

// May run again on a later load: routing starts afresh, while the link receiver is made once and
// kept.
void TMDICDblOptForm::CreateBoards()
{
    CreateBoard(0);
    CreateBoard(1);
    active_ = 0;
    lastRouted_ = 0;
    if (!sync_) {
        sync_ = std::make_unique<TSyncCtrl>(this);
        sync_->OnSyncData = [this](TSyncItem* item) { OnSyncData(item); };
    }
}

// The slot is created once and reused, so a second load imports new bytes into the existing board.
// A slot that is not live stays in place without a form, and Board then gives null for it.
void TMDICDblOptForm::CreateBoard(int index)
{
    auto& board = boards_[static_cast<std::size_t>(index)];
    if (!board)
        board = std::make_unique<TChildSlot>(this, kDblOptBoardClass);
    if (!board->Live())
        return;
    FormResize();
    TMemoryStream* param = board->Param();
    // Without the clear, an empty stream would import whatever the parameter stream still held.
    param->Clear();
    const std::string& bytes = streams_[static_cast<std::size_t>(index)];
    if (!bytes.empty())
        param->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    board->Import();
    board->Form()->Show();
}

void TMDICDblOptForm::SaveState(TStream* stream)
{
    if (!stream)
        return;
    for (std::size_t i = 0; i < 2; ++i) {
        TChildSlot* board = boards_[i].get();
        TLibFunctions* functions = board && board->Live() ? board->Library()->GetFunctions() : nullptr;
        // A board that cannot export keeps the bytes last loaded or saved in streams_, so saving
        // writes them back instead of losing them.
        if (!functions || !functions->ExportParam)
            continue;
        board->Export();
        const TMemoryStream* param = board->Param();
        streams_[i].assign(static_cast<const char*>(param->Memory()), static_cast<std::size_t>(param->Size()));
    }
    const std::string bytes = EncodeDblOptState(streams_);
    stream->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

// At width 720 the bevel covers x 358 to 360, the left board starts at 0 with width 357, and the
// right one starts at 361 with width 355. An absent board is skipped, so this can run before any
// board exists.
void TMDICDblOptForm::FormResize()
{
    const int cw = width();
    const int ch = height();
    BevelMid->setGeometry(cw / 2 - 2, 0, 3, ch + 1);
    if (TForm* left = Board(0))
        left->SetBounds(0, 0, BevelMid->x() - 1, ch - 1);
    if (TForm* right = Board(1))
        right->SetBounds(cw / 2 + 1, 0, cw - cw / 2 - 5, ch - 1);
}

// At width 720, x 0 to 357 picks the left board and 361 to 719 the right. A point on the bevel,
// outside the window or over an absent board leaves the choice as it was.
void TMDICDblOptForm::PickActiveBoard(QPoint client)
{
    if (client.y() < 0 || client.y() > height())
        return;
    if (client.x() >= 0 && client.x() < BevelMid->x() && Board(0))
        active_ = 0;
    else if (client.x() >= BevelMid->x() + BevelMid->width() && client.x() < width() && Board(1))
        active_ = 1;
}

bool TMDICDblOptForm::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees events of the whole application, hence the ancestor test. The position goes
    // through global coordinates because the pressed widget may be a child with its own origin.
    // The press is passed on to the base filter, so picking a board does not consume it.
    if (event->type() == QEvent::MouseButtonPress)
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && (widget == this || isAncestorOf(widget)))
            PickActiveBoard(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
    return TMDIChild::eventFilter(watched, event);
}

void TMDICDblOptForm::mouseMoveEvent(QMouseEvent* event)
{
    // Here the bevel counts as right, and the board need not exist: senders go through Board, so a
    // message for an absent one is dropped.
    active_ = event->position().x() >= BevelMid->x() ? 1 : 0;
    TMDIChild::mouseMoveEvent(event);
}

// Routes by name when the key's sexc is 3. "Call" or "Put" anywhere in the name is tried before
// the last letter, so a name containing "Call" but ending in P still goes left. When the matching
// board is absent and no later test fits, the symbol falls back to the active board.
void TMDICDblOptForm::RouteSymbol(records::TQuoteSymbolRecord* record, bool firstPage)
{
    if (!record)
        return;
    TSymbol symbol;
    symbol.Attach(record);
    const std::string name = symbol.GetText(fields::NAME).bytes;
    int target = -1;
    if (!name.empty() && symbol.GetKey().sexc == 3) {
        if (name.find("Call") != std::string::npos && Board(0))
            target = 0;
        else if (name.find("Put") != std::string::npos && Board(1))
            target = 1;
        else if (name.back() == 'C' && Board(0))
            target = 0;
        else if (name.back() == 'P' && Board(1))
            target = 1;
    }
    // This path leaves lastRouted_ alone, so a later side message still follows the last option.
    if (target < 0) {
        SendToBoard(active_, deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(record));
        return;
    }
    SendToBoard(target, deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(record));
    if (firstPage)
        SendToBoard(target, WM_OPTIONSHOWTICKS, 0, 0);
    // Stored as index plus one: 1 is left, 2 is right, and 0 means nothing routed since the boards
    // were loaded.
    lastRouted_ = target + 1;
}

void TMDICDblOptForm::OnSyncData(TSyncItem* item)
{
    if (!item || !item->Data || item->Size <= 0)
        return;
    const int kind = SyncItemKind(item->Id);
    // The unsigned cast makes the shift fill with zeros, so an Id of 0x00070003 gives 7 and a
    // negative Id cannot give a negative kind.
    const int recordKind = static_cast<int>(static_cast<std::uint32_t>(item->Id) >> 16);
    const auto* data = static_cast<const std::uint8_t*>(item->Data);
    if (kind == 0 && recordKind == 0 && item->Size >= static_cast<std::int32_t>(sizeof(records::TSymbolKey))) {
        records::TSymbolKey key;
        std::memcpy(&key, data, sizeof key);
        RouteSymbol(pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr, false);
    } else if (kind == 1 && recordKind == 0 && item->Size >= 2) {
        std::int16_t side = 0;
        // Copied out because the item's data is raw bytes with no promised alignment.
        std::memcpy(&side, data, sizeof side);
        if (side != 1 && side != 2)
            return;
        // Before any option has been routed the side goes to both boards, afterwards just to the
        // board routed to last.
        if (lastRouted_ == 0 || lastRouted_ == 1)
            SendToBoard(0, WM_OPTIONLEGSIDE, 0, side);
        if (lastRouted_ == 0 || lastRouted_ == 2)
            SendToBoard(1, WM_OPTIONLEGSIDE, 0, side);
    } else if (kind == 3 && (recordKind == kPairWithSides || recordKind == kPair)) {
        // Both pairs share the at-the-money pair's layout; the sides count only in kind 6.
        const std::size_t needed =
            recordKind == kPairWithSides ? sizeof(TSyncOptionPair) : offsetof(TSyncOptionPair, CallSide);
        if (static_cast<std::size_t>(item->Size) < needed)
            return;
        TSyncOptionPair pair;
        // Copies no more than the size check covered. For kPair the two sides are not filled, so
        // that branch must return before they are read.
        std::memcpy(static_cast<void*>(&pair), data, needed);
        records::TQuoteSymbolRecord* a = pair.Call;
        records::TQuoteSymbolRecord* b = pair.Put;
        if (recordKind == kPair) {
            // A null record is ignored by RouteSymbol, so half a pair is acceptable.
            RouteSymbol(a, true);
            RouteSymbol(b, true);
            return;
        }
        const int sideA = pair.CallSide;
        const int sideB = pair.PutSide;
        if (a) {
            // The side goes to the fixed board, left for the first record and right for the
            // second, while the record itself is routed by its name. A side other than 1 or 2 is
            // skipped, but its record is still routed.
            if (sideA == 1 || sideA == 2)
                SendToBoard(0, WM_OPTIONLEGSIDE, 0, sideA);
            RouteSymbol(a, false);
        }
        if (b) {
            if (sideB == 1 || sideB == 2)
                SendToBoard(1, WM_OPTIONLEGSIDE, 0, sideB);
            RouteSymbol(b, false);
        }
    }
}

// With no live active board, handled is left untouched.
void TMDICDblOptForm::ForwardShortCut(TWMKey* key, bool* handled)
{
    if (Board(active_))
        boards_[static_cast<std::size_t>(active_)]->ShortCut(key, handled);
}

void TMDICDblOptForm::SButtonSizeClick()
{
    // Needs an owner with a non-empty name and a bound host function; otherwise the click does
    // nothing.
    if (Owner() && !Owner()->Name().empty() && deskapi::ChildFormSize)
        deskapi::ChildFormSize(this);
}

LRESULT TMDICDblOptForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_QUOTEUPDATE:
    case deskapi::VNTR_CUSTOMNOTICE:
    case FM_CLASSNOTICE:
        // Notices with another wParam are swallowed: they reach neither a board nor the base
        // class.
        if (wParam == 1)
            SendToBoard(active_, msg, wParam, lParam);
        return 0;
    case VNTR_SYNCLINK:
        // sync_ exists only after a state has been loaded; links arriving earlier are dropped.
        // Received items come back through OnSyncData.
        if (sync_)
            sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}
