// The local market's order desk: reads the order bodies the order server receives (new
// orders, changes and deletes), checks them against the market (known symbol, the right
// account for its kind, a price on the tick grid within the day's limits, a quantity), and
// answers each with its order report (1-1: 'Y' accepted, 'E' refused with the server's text).
// Market orders fill at once against the book (a buy at the best ask, a sell at the best bid,
// walking further levels where the best is short), limit orders at the last price when it
// reaches them (at once when it already has), each fill a match report (1-2) after the order's
// report.
// An option combination (a second leg in tag 103, "O_code_side_quantity") trades as the exchange
// trades it: both legs fill together at their last prices, the whole quantity or nothing, when
// the legs' net is the order's price or better; each leg is its own match report (its symbol,
// side and price, tag 34 its leg number, tag 36 the one fill number of both). The net is the
// second leg's price less the first's when the legs' sides differ, their sum when they agree,
// and the combination pays it when that second (or common) side buys, receives it when it sells.
// What an IOC or FOK combination cannot fill at once is cancelled.
// The fills make the accounts' positions: the reserve requests (2-6 for the futures account,
// 2-34 for the stock account) are answered with one reserve a symbol (today's bought and sold
// quantities and amounts, and for stocks the shares held with their average price) and the list
// of symbols held (2-17), the amount request (2-3) with the day's bought and sold amounts. A
// stock's shares are told as the server tells them: the round lots and their day under market
// kind 1, the odd shares (what is held beyond whole lots) and the day of the odd-lot sessions
// under market kind 3, both parts at the holding's one average price.
// Conditions (category 12) are kept and answered as the order server does: the opening (12-1)
// names the account, the condition (12-2) its symbol, field, comparison and price, the order
// waiting for it (12-3) follows, and the closing (12-9) ends the batch. An accepted condition gets
// its number (12-1 status and 12-2 details, later 12-3 reports for its order); an unknown account
// or symbol is refused with the server's text. A condition is stored, never triggered here.
#pragma once

#include "testsupport/localmarket/market.h"
#include "testsupport/orderserver.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace localmarket {

class OrderDesk {
public:
    using Account = plat::test::OrderServer::Account;

    // accounts: the user's stock account (type 'T') and futures account (type 'F'); principals:
    // the accounts of those the user acts for, which take orders as the user's own do (each
    // principal logs in by itself, so the user's log-in and its day's reports leave them out).
    OrderDesk(Market& market, std::vector<Account> accounts, std::uint32_t tradeDate,
              std::vector<Account> principals = {});
    ~OrderDesk();
    OrderDesk(const OrderDesk&) = delete;
    OrderDesk& operator=(const OrderDesk&) = delete;

    // The user's own accounts.
    const std::vector<Account>& Accounts() const { return own_; }

    // The bodies that answer one received body (none for a body that is not an order); a batch
    // of orders (1-7) is answered order by order; an account's report request (2-8) with its day's
    // reports in a transfer of their own. An order on a link that has not logged in, or
    // whose signature failed, is refused.
    std::vector<std::string> Handle(const std::string& body, bool loggedIn = true, bool signatureOk = true);
    // The day's reports after a log-in, as a broker's server sends them again: the transfer of
    // every account opened (1-1 with 59=-1 for each), then every order and fill report of the day
    // as it went out, in the order it went out (so each order comes back with its own states,
    // quantities and times, and the accounts' orders in the order they were placed), then the
    // transfer of every account closed (1-1 with 59=1).
    std::vector<std::string> DayReports();
    // The same for one principal's account, after its own log-in; none for another account.
    std::vector<std::string> PrincipalDayReports(const std::string& branch, const std::string& account, char type);
    // The fills a trade of the walk brings about. bound: when above 0, the resting limit orders
    // that the trade crosses fill no more than that many shares or contracts between them (a
    // part fill); the rest of them stays working.
    std::vector<std::string> OnTrade(const Trade& trade, int bound = 0);
    // What KeepStateIn took from the file.
    struct KeptState {
        int holdings = 0; // holding lines
        int day = 0; // the day's order, leg and report lines
    };
    // Past this many bytes appended (and past the size of the whole state) the state file is
    // written whole again.
    static constexpr std::size_t kCompactAbove = std::size_t(1) << 20;
    // Keeps the market's state (the holdings, then the day's orders and reports) in the file: what
    // it holds is read back now (of the day's orders only those of this trade day) and the file is
    // written whole again; from then on each change the desk makes (an order answered, a fill) is
    // appended to it as one record, synced before its answers go out, so that a market killed at
    // any moment starts again where it was. A record cut off by a kill, or damaged, is skipped when
    // the file is read, with a line to log, and only it is lost. The file is written whole again
    // once what was appended is more than compactAbove bytes and more than the whole state.
    // log: where the skipped records and failed writes are told (standard error when empty).
    KeptState KeepStateIn(const std::string& file, std::function<void(const std::string&)> log = {},
                          std::size_t compactAbove = kCompactAbove);
    // Writes the whole state to the file now, synced; false when it could not be written whole.
    bool SaveState(const std::string& file);

    // What the fills made of one account's position in one instrument.
    // A stock's holding is kept per trade type ('0' cash, '1' margin purchase, '2' short sale):
    // a short sale of shares bought on margin today (or a margin purchase of shares sold short
    // today) closes them, as a day trade does, and counts as closed today.
    struct Holding {
        std::size_t account = 0;
        std::size_t instrument = 0;
        std::int64_t bought = 0; // quantities as ordered: stocks in shares, derivatives in contracts
        std::int64_t sold = 0;
        double boughtAmount = 0; // money
        double soldAmount = 0;
        char tradeType = '0';
        std::int64_t earlier = 0; // shares held from earlier days ([Holdings])
        double earlierPrice = 0;
        std::int64_t closed = 0; // shares of the day's trades closed today
        // Shares of this holding's fills that closed another one's (a day trade): filled today,
        // never held.
        std::int64_t offset = 0;
        double closedBuyAmount = 0;
        double closedSellAmount = 0;
        // The part of the day's bought and sold that the odd-lot sessions filled (shares, money).
        std::int64_t oddBought = 0;
        std::int64_t oddSold = 0;
        double oddBoughtAmount = 0;
        double oddSoldAmount = 0;
    };
    std::vector<Holding> Holdings();
    // The broker's real-time equity page of one account (HTML, UTF-8): the account, the day's
    // bought and sold amounts, and each instrument it trades with its net position, last price
    // and profit or loss at that price. Empty for an account the market does not hold.
    std::string EquityPage(const std::string& branch, const std::string& account);
    // The holdings as the market keeps them from one run to the next: one line a holding,
    // "account code bought sold boughtAmount soldAmount", naming the account by its number and
    // the instrument by its code, so that a changed data file never shifts them; a credit
    // holding adds its trade type, one with odd-lot fills "odd bought sold boughtAmount
    // soldAmount" of those.
    std::string HoldingsText();
    // Adds the holdings of such a text; a line naming an account or instrument this market
    // lacks, or that does not read whole, is left out. Returns how many were taken.
    int AddHoldings(const std::string& text);
    // The day's orders and reports as the market keeps them from one run to the next: an
    // "order" line an order (its account and instrument named as the holdings name them) and a
    // "report" line an order or fill report as it went out (in that order), so that a terminal
    // logging in again after a restart gets its orders back as they were (DayReports). A "day"
    // line first names the trade day: the orders of another day are not taken. A "leg" line
    // after a combination's order names its second leg.
    std::string DayText();
    // Adds the orders and reports of such a text (a "fill" line, as earlier runs wrote it, is a
    // report line); a line naming an account or instrument this market lacks, or that does not
    // read whole, is left out. Later orders get numbers after the kept ones. Returns how many
    // lines were taken.
    int AddDay(const std::string& text);
    // The money one share or contract of an instrument moves by a price unit (stocks: the
    // price unit itself; TXF 200, MXF and TXO 50 a point).
    static double Multiplier(const Instrument& in);
    // The market's log line of a fill (a match report body): "filled: 2330 B 2000 at 1060,
    // account 9A95-0012345", with ", kind R0" when the order named its kind and ", leg 1" (or 2)
    // for a leg of a combination; empty for any other body.
    static std::string FillLine(const std::string& body);
    // The market's log line of an accepted order, change or delete (an order report body):
    // "accepted: 2330 B 1000 at 1050, account 9A95-0012345", "changed: ... price 1055" or
    // "changed: ... 1000 fewer", "deleted: 2330 B 1000, account ..."; a combination's names its
    // second leg (", leg TXO22800A7 B"); a refusal with its reason:
    // "refused: 2330 B 1000 at 1170, account 9A95-0012345: 委託價格超出漲跌停範圍" ("refused
    // change:", "refused delete:" for those); empty for any other body.
    static std::string ReportLine(const std::string& body);
    // The market's log lines of the condition messages handled since the last call.
    std::vector<std::string> TakeConditionLog();

private:
    struct Order {
        std::size_t instrument = 0;
        std::size_t account = 0;
        std::string orderNo;
        std::string sheetNo;
        std::string clientKey;
        char side = 'B';
        char tradeType = '0';
        char productClass = 'C';
        bool market = false;
        std::int64_t price = 0;
        std::string priceText; // as the client sent it
        std::string priceType;
        std::string timeInForce;
        std::string orderKind; // tag 188, as the client sent it
        // A combination's second leg (the first is instrument and side) and its texts as the
        // client sent them (tags 102 and 103); legInstrument is kNoLeg for a single order.
        std::size_t legInstrument = kNoLeg;
        char legSide = 0;
        std::string compound;
        std::string secondLeg;
        int quantity = 0; // in force (ordered less cancelled)
        int matched = 0;
        int cancelled = 0;
        int fills = 0;
    };
    using Pairs = plat::test::OrderServer::Pairs;
    static constexpr std::size_t kNoLeg = static_cast<std::size_t>(-1);

    // A batch (1-7) split into its orders, each answered as a single order.
    std::vector<std::string> Answer(const std::string& body, bool loggedIn, bool signatureOk);
    // Keeps the order and fill reports among answers for the day's reports, and the state file
    // up to date (under the lock).
    void KeepReports(const std::vector<std::string>& bodies);
    std::string HoldingsTextLocked() const;
    std::string DayTextLocked() const;
    // One holding's line of the holdings text (empty for one that has no fills), an order's line
    // (and its second leg's), a report's line, as the day's text writes them.
    std::string HoldingLineLocked(const Holding& h) const;
    std::string OrderLinesLocked(const Order& o) const;
    std::string ReportLineLocked(std::size_t account, const std::string& body) const;
    // Takes one line of the holdings text: added to the holding it names, or (replace) in place of
    // what it held. False for a line that is no holding or names what this market lacks.
    bool TakeHoldingLocked(const std::string& line, bool replace);
    // Takes one line of the day's text: a "day" line sets sameDay, an order line of that day adds
    // the order or replaces the one of its number, a leg line completes its order, a report line
    // is added. False for a line not taken.
    bool TakeDayLineLocked(const std::string& line, bool& sameDay);
    bool SaveStateLocked(const std::string& file);
    // Appends one record of the lines to the state file and syncs it (written whole instead when
    // the file is not open for appending, or has grown past its bound).
    void AppendStateLocked(const std::string& lines);
    void StateNote(const std::string& line) const;
    std::vector<std::string> Batch(const Pairs& p, bool loggedIn, bool signatureOk);
    std::vector<std::string> NewOrder(const Pairs& p);
    std::vector<std::string> ChangeOrDelete(const Pairs& p, char function);
    // A delete without order number (229=Y): every working order of the account, narrowed by the
    // product class, symbol and side the request names, each answered by its delete report.
    std::vector<std::string> BatchDelete(const Pairs& p);
    std::vector<std::string> Reserves(const Pairs& p, int function);
    std::vector<std::string> Amounts(const Pairs& p);
    std::vector<std::string> ConditionMessage(const Pairs& p, int function);
    std::string ConditionStatus(std::size_t condition, int status, const std::string& utf8Text) const;
    // The account a request names by branch, number and type; accounts_.size() when none.
    std::size_t AccountOf(const Pairs& p) const;
    Holding& HoldingOf(std::size_t account, std::size_t instrument, char tradeType = '0');
    // A fill's quantity into the holdings, a day trade's closing part first.
    void Book(const Order& o, std::int64_t quantity, double amount);
    // What a combination nets at these leg prices, as its price is written (price units), and
    // whether it pays that net (its buying side) or receives it.
    static std::int64_t ComboNet(const Order& o, std::int64_t first, std::int64_t second);
    static bool ComboPays(const Order& o);
    // Whether a combination trades at its legs' last prices now.
    bool ComboCrosses(const Order& o) const;
    // Both legs' fills of all that is left of a combination, at these leg prices.
    std::vector<std::string> ComboFill(Order& o, std::int64_t first, std::int64_t second, std::uint32_t time);
    // A combination just placed: filled now, left working, or (IOC, FOK) cancelled.
    std::vector<std::string> ComboFillsNow(Order& o);
    std::string Refusal(const Pairs& p, char function, const std::string& utf8Text) const;
    Pairs OrderPairs(const Order& o, const Instrument& in, char function) const;
    std::string Report(const Order& o, char function, const Pairs& extra = {}) const;
    // A fill of quantity (all that is left when 0) at price.
    std::string Fill(Order& o, std::int64_t price, std::uint32_t time, int quantity = 0);
    // The match report of a fill of the order: of the contract and side at the price; leg 1 or 2
    // for a combination's legs (tag 34), 0 for an order of one contract.
    std::string FillBody(const Order& o, const Instrument& contract, char side, std::int64_t price, int quantity,
                         std::uint32_t time, int leg) const;
    // The fills of a market order: a buy takes the asks from the best up, a sell the bids from
    // the best down, each level as deep as the book shows it; what the book cannot take stays
    // working for the next book, except for an IOC or FOK order, whose rest is cancelled (its
    // delete report follows the fills).
    std::vector<std::string> MarketFills(Order& o, std::uint32_t time);
    // The fills of an order just placed or changed: a market order's from the book, a limit
    // order's at the last price when it crosses.
    std::vector<std::string> FillsNow(Order& o, const Instrument& in);
    // Whether a resting order trades at that last price.
    static bool Crosses(const Order& o, std::int64_t last);

    Market& market_;
    // The user's own accounts, then the principals' (accounts_ holds both, in that order).
    std::vector<Account> own_;
    std::vector<Account> accounts_;
    std::uint32_t tradeDate_;
    std::mutex mutex_;
    std::vector<Order> orders_;
    std::vector<Holding> holdings_;
    int nextNumber_ = 1;
    // The day's order and fill reports as they went out, with the account each is of.
    std::vector<std::pair<std::size_t, std::string>> reports_;
    // The state file, its descriptor open for appending (-1 until it has been written whole), the
    // size it was last written whole at and what was appended since.
    std::string stateFile_;
    int stateFd_ = -1;
    std::size_t stateWhole_ = 0;
    std::size_t stateAppended_ = 0;
    std::size_t compactAbove_ = kCompactAbove;
    bool stateFailing_ = false;
    std::function<void(const std::string&)> stateLog_;

    // One condition batch as the client sent it.
    struct Condition {
        std::size_t account = 0; // accounts_.size() when unknown
        Account key; // as the client named it
        std::string kinds; // tag 213
        std::string clause; // tag 202, e.g. "*1#TXFC4*2#LAST"
        std::string comparison; // tag 203
        std::string value; // tag 204, e.g. "*3#17850"
        int number = 0; // 0 until accepted
        bool refused = false;
        bool open = true;
    };
    std::vector<Condition> conditions_;
    int nextCondition_ = 1;
    std::vector<std::string> conditionLog_;
};

} // namespace localmarket
