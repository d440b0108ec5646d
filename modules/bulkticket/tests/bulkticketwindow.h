// The batch window's test fixture: the real BrokerLink, BookKeep, TicketPrefs and TicketKit of a
// fixture application root, logged in to the loopback test order server with the stock account
// 9A95-1111111 and symbols 2330 and 2317 of exchange 1; batches of up to 20 orders a message.
// PrepareRoot lays settings into the root before the libraries load.
#pragma once

#include "modules/bulkticket/bulkticketform.h"

#include "modules/bulkticket/shared/apreport.h"
#include "modules/bulkticket/shared/reportgrid.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/orderform.h"
#include "common/records/batchclip.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"
#include "components/controls/pages.h"
#include "components/forms/formbuilder.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bulkticketwindow {

namespace fs = std::filesystem;
using plat::test::OrderServer;
using plat::test::PumpUntil;
using records::TAG_BULKTICKETDATA;

// The parent of the folder VANTORO_TEST_LIBS names: "/build/tests/libs" gives "/build/tests". With
// the variable unset, "libs" has an empty parent, so paths built on the result are relative to the
// working directory.
inline fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

// Collects the command's standard output until the pipe ends. The exit status is dropped and error
// output is not caught, so a caller judges by the text and redirects errors itself if it wants
// them.
inline std::string Shell(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    // A failed popen gives a text of its own, so a comparison shows the cause instead of an empty
    // string.
    if (!pipe)
        return "no shell";
    std::string out;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The symbol, side and price of each record of a batch file, read by Python's struct.
inline std::string ReadBack(const std::string& file)
{
    // The script spells out the byte layout instead of using the C++ record: 240 bytes a record,
    // kind at 0, symbol at 64 to 83, quantity as a little-endian int at 84, price at 90 to 99,
    // side at 100. A shifted field therefore shows up in the text. Each record prints as one line,
    // such as "1 2330 B 1 600".
    const std::string script = "import struct,sys\n"
                               "d=open(sys.argv[1],'rb').read()\n"
                               "assert len(d)%240==0\n"
                               "for o in range(0,len(d),240):\n"
                               "  r=d[o:o+240]\n"
                               "  k,=struct.unpack_from('<B',r,0)\n"
                               "  s=r[64:84].split(b'\\0')[0].decode()\n"
                               "  q,=struct.unpack_from('<i',r,84)\n"
                               "  p=r[90:100].split(b'\\0')[0].decode().strip()\n"
                               "  print('%d %s %s %d %s'%(k,s,chr(r[100]),q,p))\n";
    const std::string path = file + ".py";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    // Errors join the output, so a file whose size is no multiple of 240 returns Python's
    // assertion trace to the test.
    const std::string out = Shell("python3 '" + path + "' '" + file + "' 2>&1");
    std::remove(path.c_str());
    return out;
}

// The kind of a column of board 16 as the engine draws it.
inline int BoardKind(TAdvStringGrid*, int column)
{
    // The result is -1 for a board without columns or an index past its last column. A negative
    // index is not checked, so pass 0 or more.
    TList* columns = ReportBoardAt(16).Columns;
    return columns && column < columns->Count() ? ColumnKind(columns->Items(column)) : -1;
}

// Checks (1) or unchecks (0) the rows of a box in their order.
inline void SetFlags(TList* box, const std::vector<int>& flags)
{
    // Stops at the shorter of the two: with three rows and flags {1, 0}, the third row keeps its
    // flag.
    for (int i = 0; i < box->Count() && i < static_cast<int>(flags.size()); ++i)
        static_cast<records::TAG_BULKTICKETDATA*>(box->Items(i))->Flag = static_cast<std::uint8_t>(flags[i]);
}

// SetUp brings up the session but no window. A test lays its settings with Setting, then calls
// Open, and works on form_ until Close frees it.
class BulkTicketWindow : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        std::vector<std::string> parts = OrderWindowLibraries();
        parts.push_back("CommonLib/OrderInitialSetup");
        // An ASSERT inside a called function leaves just that function. The wrapper makes SetUp
        // stop as well when the root or the login fails.
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRoot(parts));
        ASSERT_NO_FATAL_FAILURE(LogInAndWait('T', "1111111"));
        // Counted before the symbols are sent, so the wait below needs one more notice than the
        // login may already have brought: with 1 seen, it waits for the second.
        const int done = Count(NoticeKind(2, 105), 1);
        ASSERT_TRUE(server_.SendBodies(OrderServer::SymbolDownloadBodies(
            1, 1, 20240102, {{{13, "2330"}, {189, "1000"}}, {{13, "2317"}, {189, "1000"}}}, 10, "20240102080000")));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 105), 1) > done; }));
        platform_ = std::make_unique<TVantoroPlatform>();
    }
    void TearDown() override
    {
        // The window goes first, while the platform object and the root it was opened in still
        // exist. googletest runs TearDown after a failed SetUp too, so Close and reset have to
        // accept that nothing was made.
        Close();
        platform_.reset();
        CloseOrderWindowRoot();
    }

    void WriteRootFiles() override
    {
        Root.Write("Order/Config/System.ini",
                   "[System]\nBrokerName=KVT\n[Property]\nUseOrderSymbols=1\nMultiOrder=20\n");
        // Runs last, so an override finds System.ini already in place.
        PrepareRoot();
    }

    // Settings of a test laid into the root before the libraries load.
    virtual void PrepareRoot() { }

    // The host's answer to the window status beside the fixture's.
    LRESULT Answer(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == deskapi::VNTR_CHILDSTATUS)
            return childStatus_;
        return OrderRootFixture::Answer(msg, w, l);
    }
    void Setting(const char* section, const char* key, const char* value)
    {
        // A missing table ends just this helper; the calling test goes on unless it wraps the call
        // in ASSERT_NO_FATAL_FAILURE.
        TSectionTable* table = nullptr;
        TableOf(1, &table);
        ASSERT_NE(nullptr, table);
        SetText(section, key, value, table);
    }
    // The window as the host opens it: created, then its (empty) settings applied.
    void Open(bool bothSpecialBoxes = true)
    {
        // Written before the form is created, so the form finds it from its first read. Passing
        // false leaves the setting as the test or the root has it.
        if (bothSpecialBoxes)
            Setting("Property", "PacketOrderType", "24");
        // Created without an owner, so Close has to free it.
        form_ = CreateForm<TBulkTicketForm>(nullptr);
        form_->ImportParam(nullptr);
        form_->resize(470, 502);
        form_->Show();
    }
    void Close()
    {
        // Clearing form_ makes a second call harmless: a test may close the window itself, and
        // TearDown calls this again.
        if (form_)
            form_->Free();
        form_ = nullptr;
    }
    std::string BatchFolder() const { return Root.Path() + "CommonLib/BulkTicket/BatchClip/"; }

    // A hidden tab yields "-" instead of being left out, so there are eight entries and a position
    // in the result matches the sheet's number.
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> tabs;
        TTabSheetes* sheets[] = {form_->TabSheetes1, form_->TabSheetes2, form_->TabSheetes3, form_->TabSheetes4,
                                 form_->TabSheetes5, form_->TabSheetes6, form_->TabSheetes7, form_->TabSheetes8};
        for (TTabSheetes* s : sheets)
            tabs.push_back(s->TabVisible() ? s->Caption() : "-");
        return tabs;
    }

    static TOrderForm Ticket(const char* symbol, char side, const char* price = "600")
    {
        TOrderForm t;
        t.BranchCode = records::CodePageText("9A95");
        t.AccountNo = records::CodePageText("1111111");
        t.AccountType = 'T';
        t.Exchange = 1;
        t.SubExchange = 1;
        t.Symbol = records::CodePageText(symbol);
        t.OrderQty = 1;
        t.Price = records::CodePageText(price);
        t.Side = side;
        return t;
    }
    // A batch-add request of subcode 0 for a box, through the window's message.
    void AddToBox(char box, TOrderForm& ticket, int filter = 2, TList* accounts = nullptr, bool multi = false)
    {
        // The list, account and request live on this stack frame. That is enough because
        // SendMessage returns after the window has handled the message; a posted message would
        // carry dangling pointers.
        TList one;
        records::AccountRecord account{};
        std::strcpy(account.BranchCode, "9A95");
        std::strcpy(account.AccountNo, "1111111");
        account.AccountType = 'T';
        one.Add(&account);
        TBatchAddRequest request{};
        request.Ticket = &ticket;
        // Without a list from the test, the request carries the stock account alone.
        request.Accounts = accounts ? accounts : &one;
        request.Box = box;
        request.MultiAccount = multi ? 1 : 0;
        // The filter sits in the high word and subcode 0 in the low word: the default filter 2
        // makes wParam 0x20000.
        SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, (WPARAM(filter) << 16) | 0,
                    reinterpret_cast<LPARAM>(&request));
    }
    // One entry a row, in the box's order, the symbol followed by its side letter, such as
    // "2330B". A null box gives an empty list.
    static std::vector<std::string> Symbols(TList* box)
    {
        std::vector<std::string> out;
        if (box)
            for (void* item : box->Items())
                out.push_back(static_cast<TAG_BULKTICKETDATA*>(item)->Ticket->Symbol.bytes +
                              static_cast<TAG_BULKTICKETDATA*>(item)->Ticket->Side);
        return out;
    }

    std::unique_ptr<TVantoroPlatform> platform_;
    TBulkTicketForm* form_ = nullptr;
    // What Answer returns for VNTR_CHILDSTATUS; a test changes it to play another host state.
    int childStatus_ = 0;
};

} // namespace bulkticketwindow
