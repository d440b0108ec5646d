// Orders signed with a certificate of the user's store on their way to the test order server,
// which checks each signature: single orders, batches, batch deletes, an account without a
// certificate, and the certificate review after log-in.
#include "order/brokerlink/certsigner.h"
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/referencedata.h"

#include "common/net/connectmanager.h"
#include "common/records/orderrecords.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "testsupport/certfixtures.h"
#include "testsupport/orderserver.h"
#include "testsupport/signaturecheck.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ordersigning_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

// Builds the key by which the orders name their account: branch 9A95, number and type, with the
// remaining fields zero.
records::AccountHeader Header(const char* number, char type)
{
    records::AccountHeader h{};
    std::strcpy(h.BranchCode, "9A95");
    std::strcpy(h.AccountNo, number);
    h.AccountType = type;
    return h;
}

// Makes a futures order that differs from the others only in price and quantity. The price doubles
// as a label: " 12" reaches the message body as "16=S12;", and the tests find their own order by
// that text.
records::TOrderRecord Ticket(const char* price, std::uint32_t qty = 1)
{
    records::TOrderRecord o{};
    o.Exchange = -1;
    o.SubExchange = -1;
    std::strcpy(o.Symbol, "TXFA4");
    o.Side = 'B';
    std::strcpy(o.Price, price);
    o.OrderQty = qty;
    o.TradeType = '0';
    o.ProductClass = 'T';
    std::strcpy(o.TimeInForce, "ROD");
    std::strcpy(o.PriceType, "LMT");
    return o;
}

// Sets up a certificate store, a kernel and a test server for each test. Start does the
// preparation and the log-in, Sent collects what reached the server, and the Expect methods check
// the signatures found there.
class SignedOrdersOnLink : public ::testing::Test {
protected:
    // Logs in with the certificate store holding identity's certificate; the listed accounts
    // belong to user.
    void Start(const char* user, int libType = 11)
    {
        // The user's data folder is moved into the test's temporary folder, so the store holds
        // only the certificates made here. The variable is set before the kernel starts, ahead of
        // any use of the store.
        const std::string data = root_.Path() + "userdata";
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        plat::test::CertFixture certs(root_.Path() + "ca");
        ASSERT_TRUE(certs.Ok());
        ASSERT_TRUE(
            certs.Add(data + "/vantoro/certstore/My/", {"mine.pem", "/C=TW/O=Vantoro/OU=證券部/CN=A123456789"}));
        // The numbered subject of library type 1, and a certificate file for the file types.
        ASSERT_TRUE(
            certs.Add(data + "/vantoro/certstore/My/", {"numbered.pem", "/C=TW/O=Vantoro/OU=證券部/CN=TWA1234567891"}));
        // The serial belongs to the certificate added last, so it is read between the numbered
        // certificate and the file added next.
        storeSerial_ = SerialOf(certs.LastCertificate());
        ASSERT_TRUE(certs.Add(root_.Path() + "files",
                              {"mine.p12", "/C=TW/O=Vantoro/OU=證券部/CN=A123456789", "20240101000000Z",
                               "20991231235959Z", true, "pfxpw"}));
        // The library type goes into the settings before the kernel starts. The default unit below
        // is the same text as the OU part of the certificates' subjects, written in code page 950.
        root_.Write("Order/Config/System.ini",
                    "[System]\nBrokerName=KVT\n[Property]\nUseCertificate=" + std::to_string(libType) +
                        "\nCheckSignature=1\n");
        root_.Write("Order/Config/CertOptDef.ini", "[SignOption]\nDefaultUnit=" + plat::Utf8ToCp950("證券部") + "\n");
        // The window ignores its messages; it is there because the kernel is given a report window
        // to register. The tests look at the server, the account records and the message boxes
        // instead.
        window_ = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        kernel_ = std::make_unique<TOrderKernel>();
        kernel_->StartKernel();
        kernel_->MutableSettings().BreakAfterSend = false;
        ASSERT_EQ(kernel_->RegisterReportWindow(window_, true), 1);
        kernel_->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(PumpUntil([&] { return server_.Connections() == 1; }));
        std::vector<OrderServer::Account> accounts;
        // Two accounts of one user: type 'F' for the plain orders and the batch, type 'M' for the
        // batch delete. The user id decides whether a certificate can be found: "A123456789" is
        // the name in one, "Z999999999" is in none.
        for (auto [number, type] : {std::pair{"1111111", 'F'}, std::pair{"3333333", 'M'}}) {
            OrderServer::Account a;
            a.branch = "9A95";
            a.account = number;
            a.type = type;
            a.userId = user;
            accounts.push_back(a);
        }
        server_.AcceptLogin({'F', "9A95", "1111111", "", "pw", accounts, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw");
        login.LoginKind = 'F';
        ASSERT_EQ(kernel_->LoginOrderServer(&login), 1);
        // Waits until both accounts are listed, as the tests look them up by number straight after
        // this. The symbol is then entered in the reference data before an order uses it.
        ASSERT_TRUE(PumpUntil([&] { return kernel_->Lists().Count(TOrderListKind::OrderAccounts) == 2; }));
        ASSERT_NE(kernel_->Reference().FindOrCreateSymbol(2, 2, "TXFA4", 0), nullptr);
    }
    // The kernel goes first, so that it no longer has a window to report to when the window is
    // destroyed. This also works after a Start that broke off early, with no kernel or window yet.
    // Removing the variable keeps later tests in the process off this folder.
    void TearDown() override
    {
        kernel_.reset();
        if (window_)
            DestroyWindow(window_);
        unsetenv("XDG_DATA_HOME");
    }
    // Returns the kernel's own record, so a change made through the pointer, such as a certificate
    // file, applies to the next order. The result is null if the number is not listed.
    records::AccountRecord* Account(const char* number)
    {
        for (void* p : kernel_->Lists().Snapshot(TOrderListKind::OrderAccounts))
            if (std::strcmp(static_cast<records::AccountRecord*>(p)->AccountNo, number) == 0)
                return static_cast<records::AccountRecord*>(p);
        return nullptr;
    }
    // The envelopes read after everything queued so far whose bodies hold every text.
    std::vector<OrderServer::Inbound> Sent(const std::vector<std::string>& texts)
    {
        // A numbered marker is sent behind the commands already queued, and its arrival shows that
        // those have arrived too. That makes an empty result meaningful: nothing was sent, rather
        // than not yet sent. The number and its semicolon keep markers apart: "500=1;" is not
        // found in "500=10;".
        const std::string mark = "1=8;2=9;500=" + std::to_string(++marks_) + ";";
        EXPECT_TRUE(kernel_->SendCommand(mark.c_str()));
        EXPECT_TRUE(PumpUntil([&] { return server_.CountContaining(mark) > 0; }));
        std::vector<OrderServer::Inbound> out;
        // The server's whole history is searched, not just what came since the last call. Tests
        // therefore give each order a new price, so that a count of one stays true.
        for (const OrderServer::Inbound& in : server_.Received()) {
            bool all = true;
            for (const std::string& t : texts)
                all = all && in.body.find(t) != std::string::npos;
            if (all)
                out.push_back(in);
        }
        return out;
    }
    // Checks a signature made with library type 11, the default of Start; other types have other
    // short codes and go through ExpectOrderSignedWith.
    static void ExpectSigned(const OrderServer::Inbound& in)
    {
        EXPECT_TRUE(in.isSigned) << in.body;
        EXPECT_TRUE(in.signatureOk) << in.body;
        // A missing tag reads as "(none)", so a failed comparison names the gap and no entry is
        // added to the map.
        const auto tag = [&](int t) {
            auto it = in.signatureTags.find(t);
            return it == in.signatureTags.end() ? std::string("(none)") : it->second;
        };
        // Tag 93 is the length of tag 89 in decimal digits: a signature text of 256 characters
        // needs "256".
        EXPECT_EQ(std::to_string(tag(89).size()), tag(93));
        EXPECT_EQ("CAN", tag(6001)); // the short code of library type 11
        // The store's certificates give no serial of their own to send.
        EXPECT_EQ("(none)", tag(88));
    }

    // openssl prints a line such as "serial=0A1B"; the line break is removed and the part after
    // the equals sign returned. Without an equals sign find gives npos, npos + 1 is 0, and the
    // whole output comes back.
    static std::string SerialOf(const std::string& certificate)
    {
        std::string out;
        plat::test::RunShell("openssl x509 -noout -serial -in '" + certificate + "'", &out);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out.substr(out.find('=') + 1);
    }
    // One order of the account with library type's certificate: signed, sent and passing the
    // server's check, with the type's short code and, where the type reads it, the serial.
    void ExpectOrderSignedWith(int libType, const char* kindCode, const std::string& serial)
    {
        records::AccountRecord* account = Account("1111111");
        ASSERT_NE(nullptr, account);
        const std::string file = root_.Path() + "files/mine.p12";
        // The file and its password are set whatever the library type. For a type that takes its
        // certificate from the store, the expected serial shows that the store's certificate was
        // used.
        std::strcpy(account->CertFile, file.c_str());
        std::strcpy(account->CertPassword, "pfxpw");
        records::AccountHeader f = Header("1111111", 'F');
        records::TOrderRecord o = Ticket(" 12");
        ASSERT_EQ(0, kernel_->OpenNewOrder(&f, &o, nullptr)) << libType;
        auto sent = Sent({"16=S12;"});
        ASSERT_EQ(1u, sent.size());
        EXPECT_TRUE(sent[0].isSigned) << sent[0].body;
        EXPECT_TRUE(sent[0].signatureOk) << sent[0].body;
        EXPECT_EQ(kindCode, sent[0].signatureTags[6001]);
        auto serialTag = sent[0].signatureTags.find(88);
        // An empty expected serial means that tag 88 must be missing or empty.
        EXPECT_EQ(serial, serialTag == sent[0].signatureTags.end() ? "" : serialTag->second);
        // The shift binds tighter than the mask, so this reads bits 8 to 23 of the word, where the
        // signing result is kept; 0 is success. The failure 4098 is 0x1002 and would stand in the
        // word as 0x100200.
        EXPECT_EQ(0u, account->LoginWord >> 8 & 0xFFFF);
        EXPECT_EQ(0, boxes_.Count()) << boxes_.Last().text;
    }

    // The serial of the numbered certificate as openssl prints it, kept for the test whose library
    // type sends it.
    std::string storeSerial_;
    plat::test::TempAppRoot root_;
    plat::test::MessageBoxRecorder boxes_;
    OrderServer server_;
    std::unique_ptr<TOrderKernel> kernel_;
    HWND window_ = 0;
    int marks_ = 0;
};

// Takes one log-in through a single order, an order signed over its field values, a batch of three
// and a batch delete. The settings are changed on the running kernel between the steps, so their
// order matters.
TEST_F(SignedOrdersOnLink, OrdersBatchesAndDeletesAreSignedAndVerify)
{
    // A failed ASSERT inside Start leaves only Start. This wrapper ends the test as well, before
    // it uses a kernel or account that is not there.
    ASSERT_NO_FATAL_FAILURE(Start("A123456789"));
    // The review after log-in signed the accounts' test text: no error box.
    ASSERT_TRUE(PumpUntil([&] { return (Account("1111111")->LoginWord >> 8 & 0xFFFF) == 0; }, 3000))
        << std::hex << Account("1111111")->LoginWord << " " << boxes_.Count() << " " << boxes_.Last().text;
    EXPECT_EQ(0, boxes_.Count()) << boxes_.Last().text;
    EXPECT_EQ("成功 (Code : 0)", kernel_->Signer().GetErrorText(Account("1111111")));

    records::AccountHeader f = Header("1111111", 'F');
    records::TOrderRecord o = Ticket(" 12");
    ASSERT_EQ(0, kernel_->OpenNewOrder(&f, &o, nullptr));
    auto sent = Sent({"16=S12;"});
    ASSERT_EQ(1u, sent.size());
    ExpectSigned(sent[0]);
    // The plain form has no tag 6004; the form with field lists, further down, must have it. The
    // two checks together show that the setting takes effect.
    EXPECT_EQ(0u, sent[0].signatureTags.count(6004));
    // The server's check refuses another text and a length that is not the signature's.
    EXPECT_FALSE(plat::test::CheckEnvelopeSignature(sent[0].envelope, sent[0].body + "9=1;").ok);
    std::string shortened = sent[0].envelope;
    // The search text has four characters, so the position is that of the length's first digit.
    // Swapping the digit, "344" to "144" or "144" to "244", makes the length wrong without moving
    // anything else in the envelope.
    const std::size_t at = shortened.find(",93=") + 4;
    shortened[at] = shortened[at] == '1' ? '2' : '1';
    EXPECT_FALSE(plat::test::CheckEnvelopeSignature(shortened, sent[0].body).ok);

    // With the field lists the signed text is the values; names and copy travel too.
    kernel_->MutableSettings().VellonMode = true;
    records::TOrderRecord v = Ticket(" 13");
    ASSERT_EQ(0, kernel_->OpenNewOrder(&f, &v, nullptr));
    sent = Sent({"16=S13;"});
    ASSERT_EQ(1u, sent.size());
    ExpectSigned(sent[0]);
    EXPECT_EQ(1u, sent[0].signatureTags.count(6004));
    EXPECT_EQ(1u, sent[0].signatureTags.count(6002));
    // Switched off again so that the batch and the delete are signed over their plain text.
    kernel_->MutableSettings().VellonMode = false;

    // A batch: one envelope, one signature.
    kernel_->MutableSettings().MultiOrder = 3;
    ASSERT_EQ(0, kernel_->BulkTicketBegin());
    for (const char* price : {" 21", " 22", " 23"}) {
        records::TOrderRecord b = Ticket(price);
        ASSERT_EQ(0, kernel_->BatchOpenNewOrder(&f, &b, nullptr));
    }
    ASSERT_EQ(0, kernel_->BulkTicketEnd());
    sent = Sent({"1=1;2=7;60=3;"});
    ASSERT_EQ(1u, sent.size());
    ExpectSigned(sent[0]);

    // A batch delete of the server's kind: one signed message per product group.
    kernel_->MutableSettings().SerialNumberEnabled = true; // the order gets its entry
    int serial = 0;
    // Gives a new serial at each call: VN0001ABC1, then VN0001ABC2. The counter is a local
    // variable held by reference, so the kernel must not ask for a serial after this test's body
    // has ended.
    kernel_->SetSerialSource([&] { return "VN0001ABC" + std::to_string(++serial); });
    records::AccountHeader m = Header("3333333", 'M');
    records::TOrderRecord d = Ticket(" 31");
    // An order has to be on the books first, or the batch delete would have nothing to delete. It
    // belongs to the second account, so the earlier orders of the first are not involved.
    ASSERT_EQ(0, kernel_->OpenNewOrder(&m, &d, nullptr));
    kernel_->MutableSettings().BatchDeleteOrder = true;
    ASSERT_EQ(0, kernel_->BatchDeleteOrder(Account("3333333"), nullptr, 0, 0));
    sent = Sent({"229=Y;6=D;"});
    ASSERT_FALSE(sent.empty());
    for (const auto& in : sent)
        ExpectSigned(in);
    EXPECT_EQ(0, boxes_.Count());
}

// The log-in itself succeeds; only signing fails, because no certificate in the store carries this
// user's id. The order must then be held back, not sent unsigned.
TEST_F(SignedOrdersOnLink, AnAccountWithoutACertificateFailsWithEight)
{
    ASSERT_NO_FATAL_FAILURE(Start("Z999999999"));
    records::AccountHeader f = Header("1111111", 'F');
    records::TOrderRecord o = Ticket(" 12");
    // The review after log-in may already have shown a box for these accounts. Clearing the
    // recorder makes the count of one below the order's own.
    boxes_.Clear();
    EXPECT_EQ(8, kernel_->OpenNewOrder(&f, &o, nullptr));
    ASSERT_EQ(1, boxes_.Count());
    EXPECT_NE(std::string::npos, boxes_.Last().text.find("找不到憑證。"));
    // The same failure shows in three ways: the order call returns 8, the account's word holds
    // 4098, and the signer's text gives the message with that code.
    EXPECT_EQ(4098, static_cast<int>(Account("1111111")->LoginWord >> 8 & 0xFFFF));
    EXPECT_EQ("找不到憑證。 (Code : 4098)", kernel_->Signer().GetErrorText(Account("1111111")));
    EXPECT_TRUE(Sent({"16=S12;"}).empty());
}

} // namespace

// Library type 1 signs with the numbered certificate of the store and is the one type tested here
// that sends a serial, which must be the one read from that certificate.
TEST_F(SignedOrdersOnLink, StoreAndFileComponentsSignOrdersTheServerAccepts)
{
    ASSERT_NO_FATAL_FAILURE(Start("A123456789", 1));
    ExpectOrderSignedWith(1, "FSN", storeSerial_);
}

// Library type 6 signs with the account's own certificate file and password. Its short code is
// "EC", and no serial is expected.
TEST_F(SignedOrdersOnLink, TwcaCertificateFileSignsOrdersTheServerAccepts)
{
    ASSERT_NO_FATAL_FAILURE(Start("A123456789", 6));
    ExpectOrderSignedWith(6, "EC", "");
}

// Library type 14 also takes the certificate file, so it differs from the test before only in the
// short code "SIP".
TEST_F(SignedOrdersOnLink, SigningPenCertificateFileSignsOrdersTheServerAccepts)
{
    ASSERT_NO_FATAL_FAILURE(Start("A123456789", 14));
    ExpectOrderSignedWith(14, "SIP", "");
}

} // namespace ordersigning_test
