// The batch account and account order dialogs against the local market in process, through the
// real BrokerLink: the demonstration user logged in, a principal of the market added in
// "下單帳號管理" is logged in by its number and password (the market logs it) and stored without
// its password in clear; "帳號設定" lists the accounts and keeps a new order. The dialogs are
// made as the exports make them (BatchAccountCreate, SetupAccountCreate).
#include "order/bookkeep/accountdialogs.h"
#include "order/bookkeep/formbatchaccount.h"
#include "order/bookkeep/formsetaccount.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "components/forms/formbuilder.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "testsupport/localmarket/localmarket.h"
#include "testsupport/localmarketlogin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace accountmarket_test {

using plat::test::MessageBoxRecorder;
using plat::test::PumpEvents;
using plat::test::PumpUntil;

namespace {

std::filesystem::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return std::filesystem::path(libs ? libs : "libs").parent_path();
}

void Shot(QWidget* w, const char* file)
{
    PumpEvents();
    w->grab().save(QString::fromStdString((TestsFolder() / file).string()));
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Collect(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

} // namespace

class AccountDialogsLocalMarket : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        plat::test::WriteLocalMarketSettings(Root);
        localmarket::Options o = plat::test::LocalMarketDay(LOCALMARKET_DATA);
        o.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_ += line + "\n";
        };
        market_ = std::make_unique<localmarket::LocalMarket>(o);
        ASSERT_TRUE(market_->Ok()) << market_->Error();
        window_ = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        ASSERT_NO_FATAL_FAILURE(plat::test::LogInLocalOrders(Root, *market_, window_, order_));
        ASSERT_TRUE(PumpUntil([&] { return Accounts().size() == 2; }));
        receiver = std::make_unique<TOrderMsgReceiver>(nullptr);
        dialogs = std::make_unique<TAccountDialogs>(receiver.get());
        receiver->SetDialogs(dialogs.get());
    }
    void TearDown() override
    {
        if (receiver)
            receiver->SetDialogs(nullptr);
        dialogs.reset();
        receiver.reset();
        plat::test::CloseLocalOrders(window_, order_);
        if (window_)
            DestroyWindow(window_);
        market_.reset();
    }

    std::vector<void*> Accounts() const
    {
        std::vector<void*> items;
        if (brokerlink::ListOrderAccount)
            brokerlink::ListOrderAccount(&Collect, &items);
        return items;
    }
    std::string MarketLog()
    {
        std::lock_guard lock(logMutex_);
        return log_;
    }

    plat::test::TempAppRoot Root;
    std::unique_ptr<TOrderMsgReceiver> receiver;
    std::unique_ptr<TAccountDialogs> dialogs;

private:
    std::unique_ptr<localmarket::LocalMarket> market_;
    std::unique_ptr<TOrderInterface> order_;
    HWND window_ = 0;
    std::mutex logMutex_;
    std::string log_;
};

TEST_F(AccountDialogsLocalMarket, APrincipalAddedInTheBatchDialogLogsInAndTheAccountOrderKeepsItsPlace)
{
    MessageBoxRecorder boxes(IDOK);
    auto* batch = static_cast<TFormBatchAccount*>(dialogs->BatchAccountCreate(nullptr));
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(formbuilder::UnboundHandlers(batch), std::vector<std::string>{});
    batch->Show();
    // The market's branch table, asked for after the log-in.
    // The market lists one branch (9A95) for both kinds, as a futures branch: the futures principal.
    const int futures = batch->ComboBoxLoginType->IndexOf("期貨帳號");
    ASSERT_GE(futures, 0);
    ASSERT_TRUE(PumpUntil([&] {
        batch->LoadBranches();
        batch->ComboBoxLoginType->SetItemIndex(futures);
        batch->ComboBoxLoginTypeChange();
        // The branch table may still be arriving: wait for a chosen branch, not only a listed one.
        return batch->ComboBoxBHNO->ItemCount() > 0 && !batch->ComboBoxBHNO->Text().empty();
    }));
    EXPECT_EQ(batch->ComboBoxBHNO->Text(), "9A95 本地市場");
    batch->EditCSEQ->SetText("76543");
    batch->EditPASSWD->SetText("chang5678");
    batch->ButtonAddAccount->Click();
    ASSERT_TRUE(PumpUntil([&] {
        return MarketLog().find("order log-in of principal 9A95-0076543") != std::string::npos;
    })) << MarketLog();
    ASSERT_TRUE(PumpUntil([&] { return Accounts().size() == 3; }));
    ASSERT_TRUE(PumpUntil([&] { return batch->AdvColumnGrid1->Cells(4, 1) == "登入成功"; }))
        << batch->AdvColumnGrid1->Cells(4, 1);
    EXPECT_NE(batch->AdvColumnGrid1->Cells(1, 1).find("9A95-0076543"), std::string::npos)
        << batch->AdvColumnGrid1->Cells(1, 1);
    batch->ButtonSave->Click();
    EXPECT_TRUE(boxes.Saw("儲存完畢。"));
    const std::vector<std::string> files = plat::ListFiles(plat::AppRoot() + "Order/Config/Batch/", "*.dat");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
        EXPECT_EQ(ReadAll(file).find("chang5678"), std::string::npos) << file;
    Shot(batch, "batchaccount-market.png");

    // The account order: the market's accounts of the user's group, the first moved down and saved.
    auto* order = static_cast<TFormSetAccount*>(dialogs->SetupAccountCreate(nullptr));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(formbuilder::UnboundHandlers(order), std::vector<std::string>{});
    order->Show();
    ASSERT_GE(order->AdvColumnGrid1->RowCount(), 3);
    // The first view wrote the defaults.
    const std::optional<std::string> path = order->SetActPath();
    ASSERT_TRUE(path && FileExists(*path));
    const auto keysOf = [&path] {
        TMemIniFile ini(*path);
        TStringList sections;
        ini.ReadSections(&sections);
        std::vector<std::string> keys;
        if (sections.Count() > 0) {
            TStringList lines;
            ini.ReadSection(sections.Strings(0), &lines);
            for (int i = 0; i < lines.Count(); ++i)
                keys.push_back(lines.Strings(i));
        }
        return keys;
    };
    const std::vector<std::string> before = keysOf();
    ASSERT_GE(before.size(), 2u) << ReadAll(*path);
    // The holders' names arrive in the server's code page and show as they are written.
    for (int row = 1; row < order->AdvColumnGrid1->RowCount(); ++row) {
        const std::string text = order->AdvColumnGrid1->Cells(2, row);
        EXPECT_TRUE(text.find("王大明") != std::string::npos || text.find("張志強") != std::string::npos) << text;
    }
    const std::string first = order->AdvColumnGrid1->Cells(2, 1);
    const std::string second = order->AdvColumnGrid1->Cells(2, 2);
    order->SelectRow(1);
    order->btnDown->Click();
    EXPECT_EQ(order->AdvColumnGrid1->Cells(2, 1), second);
    EXPECT_EQ(order->AdvColumnGrid1->Cells(2, 2), first);
    order->BtnSave->Click();
    const std::vector<std::string> after = keysOf();
    ASSERT_EQ(after.size(), before.size()) << ReadAll(*path);
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[1], before[0]);
    Shot(order, "setaccount-market.png");
}

} // namespace accountmarket_test
