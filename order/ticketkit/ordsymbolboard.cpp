#include "order/ticketkit/ordsymbolboard.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/libraryinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"

#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/winmessages.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/wincontrol.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <string>

namespace {

constexpr TColor kBoardGrey = 8553090;
constexpr int kHeight = 355;
constexpr int kBoardWidth = 380;
constexpr int kListWidth = 330;
constexpr int kTimerInterval = 500;
// PriceLink keeps its symbols in this many exchange tables (table 0 unused).
constexpr std::int32_t kQuoteExchangeTables = 31;
// Placement 4 follows the calling form's owner in the z-order.
constexpr std::int32_t kOwnerPlacement = 4;
// The z-order values of the window API: above every window, and not above them.
constexpr HWND kTopMost = static_cast<HWND>(-1);
constexpr HWND kNotTopMost = static_cast<HWND>(-2);

struct TRecordSearch {
    std::intptr_t Value;
    bool Found;
};

// Whether a value the outside library hands back is the address of one of PriceLink's quote
// records. Compared with the store's records only; the value itself is never read.
bool IsQuoteRecord(std::intptr_t value)
{
    if (value == 0 || !pricelink::CodeFinder)
        return false;
    TRecordSearch search{value, false};
    for (std::int32_t exchange = 1; exchange < kQuoteExchangeTables && !search.Found; ++exchange)
        pricelink::CodeFinder(
            [](void* item, void* data) {
                auto* s = static_cast<TRecordSearch*>(data);
                s->Found = s->Found || reinterpret_cast<std::intptr_t>(item) == s->Value;
            },
            exchange, &search);
    return search.Found;
}

} // namespace

void OrdSymbolBoardPicked(std::intptr_t value, symbolboard::TReturnRecord* record)
{
    if (!record || !record->CallingForm || !value)
        return;
    if (!IsQuoteRecord(value))
        return;
    PostMessage(record->CallingForm, TOrdSymbolBoard::PickMessage, 0, static_cast<LPARAM>(value));
}

TOrdSymbolBoard::TOrdSymbolBoard(TComponent* owner) : TForm(owner)
{
    SetName("OrdSymbolBoard");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetCaption("商品選擇");
    resize(372, 347);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, plat::ToQColor(kBoardGrey));
    setPalette(palette);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetBevelOuter(bvPanelNone);
    Panel1->SetColor(kBoardGrey);
    Panel1->SetBounds(0, 347 - 27, 372, 27);
    Panel1->SetAlign(alBottom);
    BitBtn1 = new TBitBtn(this, Panel1);
    BitBtn1->SetName("BitBtn1");
    BitBtn1->SetCaption("關 閉");
    BitBtn1->SetBounds(372 - 80, 2, 75, 23);
    BitBtn1->OnClick = [this](TComponent*) { Close(); };

    Timer1 = new QTimer(this);
    Timer1->setInterval(kTimerInterval);
    Timer1->setSingleShot(true);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    FMessageWindow = plat::CreateMessageTarget([this](HWND hwnd, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == symbolboard::kQuitMessage) {
            Close();
            return 0;
        }
        (void)hwnd;
        return 0;
    });

    OnCreate = [this] { Timer1->start(); };
    // Once another window is active the picker goes.
    OnDeactivate = [this] { PostMessage(Handle(), WM_CLOSE, 0, 0); };
    OnClose = [this](TCloseAction& action) {
        Timer1->stop();
        action = caFree;
    };
    OnDestroy = [this] { FormDestroy(); };
    OnResize = [this] {
        BitBtn1->SetLeft(std::max(0, Panel1->Width() - BitBtn1->Width() - 5));
        if (FListForm)
            FListForm->SetBounds(0, 0, width(), height() - (Panel1->isVisible() ? Panel1->height() : 0));
    };
}

TOrdSymbolBoard::~TOrdSymbolBoard()
{
    OnCreate = nullptr;
    OnDeactivate = nullptr;
    OnClose = nullptr;
    OnDestroy = nullptr;
    OnResize = nullptr;
    if (_OrdSymbolBoard == this)
        _OrdSymbolBoard = nullptr;
    if (FMessageWindow)
        DestroyWindow(FMessageWindow);
    FMessageWindow = 0;
}

void TOrdSymbolBoard::FreeListForm()
{
    if (TForm* list = FListForm) {
        FListForm = nullptr;
        list->Free();
    }
}

void TOrdSymbolBoard::FormDestroy()
{
    Timer1->stop();
    // The list's code leaves with SymbolBoard: the list goes first.
    FreeListForm();
    if (FLibrary)
        FreeLibrary(FLibrary);
    FLibrary = 0;
    if (_OrdSymbolBoard == this)
        _OrdSymbolBoard = nullptr;
    FBookKeep.reset();
    if (FMessageWindow)
        DestroyWindow(FMessageWindow);
    FMessageWindow = 0;
}

void TOrdSymbolBoard::OpenList(TForm* callingForm, std::int32_t layout, std::intptr_t initialItem, bool borderless,
                               records::AccountPairRecord* pair)
{
    if (!FBookKeep)
        FBookKeep = std::make_unique<TBookKeepInterface>(nullptr, nullptr);
    FBorderless = borderless;

    if (!FLibrary) {
        const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
        const std::string path = JoinLibraryPath(JoinLibraryPath(root ? root : "", "CommonLib"), ListLibrary);
        if (root && LibraryFileExists(path) && deskapi::LoadVNTRLibrary)
            FLibrary = deskapi::LoadVNTRLibrary(path.c_str());
        if (!FLibrary) {
            TApplication* application = bookkeep::GetApplication ? bookkeep::GetApplication() : nullptr;
            MessageBox(application ? application->Handle() : 0, "Failed to fine SymbolBoard.dll",
                       "下單訊息(M) - 商品選取列表載入失敗", MB_OK | MB_TOPMOST);
            Close();
            return;
        }
    }

    const bool board = layout == symbolboard::kBoardLayout;
    const int width = board ? kBoardWidth : kListWidth;
    if (borderless) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        Panel1->Show();
    } else {
        setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        SetCaption(board ? "棋盤式選單" : "商品選擇");
        Panel1->Hide();
    }
    resize(width, kHeight);

    auto create = reinterpret_cast<symbolboard::TChildCreate>(GetProcAddress(FLibrary, "SBChildCreate"));
    auto reflect = reinterpret_cast<symbolboard::TReflectorUse>(GetProcAddress(FLibrary, "SBReflectorUse"));
    if (!create)
        return;
    // A second call while the picker is open replaces the list it hosts.
    FreeListForm();
    FListForm = create(this, board ? 3 : -1);
    if (!FListForm)
        return;
    FListForm->SetParent(this);
    plat::SetAlignOf(FListForm, alClient);
    FListForm->SetBounds(0, 0, this->width(), this->height() - (Panel1->isVisible() ? Panel1->height() : 0));

    FReturn.CallingForm = callingForm ? callingForm->Handle() : 0;
    FReturn.MessageWindow = FMessageWindow;
    FReturn.Picker = this;
    if (!reflect)
        return;
    reflect(FListForm, &OrdSymbolBoardPicked, layout, 1, &FReturn);
    if (pair)
        if (auto setPair =
                reinterpret_cast<symbolboard::TSetOrderActPair>(GetProcAddress(FLibrary, "SBSetOrderhActPair")))
            setPair(FListForm, pair);
    if (board && initialItem != 0)
        SendMessage(FListForm->Handle(), symbolboard::kOpenItemMessage, static_cast<WPARAM>(initialItem), 0);

    FListForm->Show();
    FListForm->setAutoFillBackground(true);
    QPalette palette = FListForm->palette();
    palette.setColor(QPalette::Window, plat::ToQColor(kBoardGrey));
    FListForm->setPalette(palette);
    Show();
    repaint();
}

HWND TOrdSymbolBoard::ZOrderFor(TForm* callingForm, std::int32_t placement)
{
    if (placement != kOwnerPlacement)
        return kNotTopMost;
    if (!callingForm)
        return 0;
    if (auto* owner = dynamic_cast<TForm*>(callingForm->Owner()))
        return static_cast<HWND>(owner->Tag());
    return static_cast<HWND>(callingForm->Tag());
}

void TOrdSymbolBoard::PlaceAt(TForm* callingForm, QWidget* anchor, std::int32_t placement)
{
    HWND after = ZOrderFor(callingForm, placement);
    // The order data store keeps a window above all others for 0; the window API's own value
    // for that is -1.
    if (after == kTopMost)
        after = 0;
    if (bookkeep::SetPosition)
        bookkeep::SetPosition(this, anchor, after);
    raise();
    activateWindow();
}

void TOrdSymbolBoard::Timer1Timer()
{
    Timer1->stop();
    if (QApplication::activeWindow() == this && Screen->ActiveForm() == this)
        Timer1->start();
    else
        Close();
}
