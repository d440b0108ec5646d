// BulkTicket's exports as the host calls them, from the library installed in the root's
// ChildForms beside the real order libraries, and the settings dialog over the module's param
// stream: the written text byte for byte, nothing written while a list is unchosen, the memo's
// lines, and the settings as the window reads them back.
#include "modules/bulkticket/batchsetup.h"
#include "modules/bulkticket/bulkticketform.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/plugincontract.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "platform/ui/combobox.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QPlainTextEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace bulkticketmodule_test {

namespace {

using plat::test::PumpUntil;

class BulkTicketModule : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        std::vector<std::string> parts = OrderWindowLibraries();
        parts.push_back("CommonLib/OrderInitialSetup");
        parts.push_back("ChildForms/BulkTicket.so");
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRoot(parts));
        ASSERT_NO_FATAL_FAILURE(LogInAndWait('T', "1111111"));
        platform_ = std::make_unique<TVantoroPlatform>();
        module_ = ::LoadLibrary((Root.Path() + "ChildForms/BulkTicket.so").c_str());
        ASSERT_NE(0u, module_);
    }
    void TearDown() override
    {
        if (module_)
            ::FreeLibrary(module_);
        platform_.reset();
        CloseOrderWindowRoot();
    }
    template <class Proc>
    Proc Entry(const char* name) const
    {
        return reinterpret_cast<Proc>(::GetProcAddress(module_, name));
    }

    std::unique_ptr<TVantoroPlatform> platform_;
    HMODULE module_ = 0;
};

TEST_F(BulkTicketModule, ExportsAnswerOnlyForTheBatchWindow)
{
    for (int i = 0; i < LibFunctionCount; ++i) {
        const bool offered = i != lfTerminate && i != lfRemoveNotice;
        EXPECT_EQ(offered, ::GetProcAddress(module_, LibFunctionNames[i]) != nullptr) << LibFunctionNames[i];
    }
    for (const char* extra : {"BulkTicketStartup", "ClearBulkTicketForm", "SendKeyToBulkTicketForm",
                              "InvalidateBulkTicketForm", "BulkTicketForm"})
        EXPECT_NE(nullptr, ::GetProcAddress(module_, extra)) << extra;

    auto initialize = Entry<TInitializeProc>("Initialize");
    auto execute = Entry<TExecuteProc>("Execute");
    auto exportParam = Entry<TExportParamProc>("ExportParam");
    auto shortCut = Entry<TShortCutEventProc>("ShortCutEvent");
    auto childDestroy = Entry<TChildDestroyProc>("ChildDestroy");
    auto setupParam = Entry<std::int32_t (*)(TForm*)>("SetupParam");
    auto clear = Entry<bool (*)(TForm*)>("ClearBulkTicketForm");
    auto invalidate = Entry<bool (*)(TForm*)>("InvalidateBulkTicketForm");
    auto sendKey = Entry<void (*)(TForm*, std::uint16_t)>("SendKeyToBulkTicketForm");
    ASSERT_TRUE(initialize && execute && exportParam && shortCut && childDestroy && setupParam && clear && invalidate &&
                sendKey);
    initialize(Application);

    // Two plain launches give the one shared window; a new-window launch another.
    TForm* shared = execute(nullptr, nullptr, "", "");
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(shared, execute(nullptr, nullptr, "", ""));
    EXPECT_EQ(shared, *Entry<TForm**>("BulkTicketForm"));
    TForm* another = execute(nullptr, nullptr, "", "CL_NEWWINDOW=1");
    ASSERT_NE(nullptr, another);
    EXPECT_NE(shared, another);

    // Before any settings dialog the view file gets nothing.
    TMemoryStream saved;
    exportParam(shared, &saved);
    EXPECT_EQ(0, saved.Size());

    bool handled = false;
    shortCut(shared, nullptr, &handled);
    EXPECT_TRUE(handled);
    handled = false;
    shortCut(nullptr, nullptr, &handled);
    EXPECT_FALSE(handled);

    EXPECT_FALSE(clear(nullptr));
    EXPECT_FALSE(invalidate(nullptr));
    EXPECT_TRUE(invalidate(shared));
    EXPECT_TRUE(clear(shared));
    EXPECT_EQ(0, setupParam(nullptr));
    sendKey(nullptr, 69); // a null window is left alone

    childDestroy(another);
    childDestroy(shared);
    // The shared window is forgotten with it.
    EXPECT_EQ(nullptr, *Entry<TForm**>("BulkTicketForm"));
}

TEST_F(BulkTicketModule, TheSettingsDialogWritesOnlyAChoiceAndTheWindowReadsItBack)
{
    TMemoryStream params;
    TBatchSetup dialog(nullptr);
    dialog.Prepare(&params);
    EXPECT_EQ("批次匣設定", dialog.Caption());
    ASSERT_EQ(3, dialog.ComboBox1->ItemCount());
    ASSERT_EQ(2, dialog.ComboBox2->ItemCount());
    // Nothing chosen yet: nothing written.
    EXPECT_EQ(0, params.Size());
    dialog.ComboBox1->SetItemIndex(2); // "全部"
    dialog.ComboBox1Change(nullptr);
    EXPECT_EQ(0, params.Size()); // the report kind still unchosen
    dialog.ComboBox2->SetItemIndex(0); // kind 16
    dialog.ComboBox1Change(nullptr);
    const std::string expected = "[BatchSection]\r\nBatchType=16\r\nBuySellType=2\r\n";
    ASSERT_EQ(static_cast<std::int64_t>(expected.size()), params.Size());
    EXPECT_EQ(0, std::memcmp(params.Memory(), expected.data(), expected.size()));

    // The memo: each label with its own list's choice.
    dialog.ComboBox1->SetItemIndex(1); // "賣單"
    dialog.Button1Click(nullptr);
    EXPECT_EQ("批次種類 : " + dialog.ComboBox2->Text() + "\n買賣種類 : 賣單",
              dialog.Memo1->toPlainText().toStdString());
    const std::string sells = "[BatchSection]\r\nBatchType=16\r\nBuySellType=1\r\n";
    ASSERT_EQ(static_cast<std::int64_t>(sells.size()), params.Size());
    EXPECT_EQ(0, std::memcmp(params.Memory(), sells.data(), sells.size()));

    // The window takes the sell filter: a batch message of filter 2 is ignored, of 1 admits sells.
    auto* form = CreateForm<TBulkTicketForm>(nullptr);
    form->ImportParam(&params);
    EXPECT_EQ(1, form->SideFilter());
    EXPECT_EQ(16, form->BatchKind());
    TOrderForm sell;
    sell.Exchange = 1;
    sell.Symbol = records::CodePageText("2330");
    sell.Side = 'S';
    records::AccountRecord account{};
    account.AccountType = 'T';
    TList accounts;
    accounts.Add(&account);
    TBatchAddRequest request{&sell, 0, &accounts, 'A', 0, 0, 0};
    SendMessage(form->Handle(), WM_BOOKKEEPBATCHADD, (WPARAM(2) << 16), reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(0, form->Box('A')->Count());
    SendMessage(form->Handle(), WM_BOOKKEEPBATCHADD, (WPARAM(1) << 16), reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(1, form->Box('A')->Count());

    // A stream without the section, or with a value that is no number, gives the defaults.
    TMemoryStream odd;
    const std::string text = "[BatchSection]\r\nBuySellType=x\r\n";
    odd.Write(text.data(), static_cast<int>(text.size()));
    form->ImportParam(&odd);
    EXPECT_EQ(2, form->SideFilter());
    form->Free();
}

} // namespace

} // namespace bulkticketmodule_test
