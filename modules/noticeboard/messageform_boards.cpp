// TMessageForm's board messages: the page BRD_<id>.htm built from the body's symbol list, the
// investment board of INVEST.ini that gets the same symbols, and the board-exchange library told.
#include "modules/noticeboard/messageform.h"

#include "common/bindings/libraryinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/quotes/symbol.h"
#include "common/records/boardnotice.h"
#include "common/records/boardrecords.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "modules/noticeboard/boardpage.h"
#include "modules/noticeboard/messenger.h"
#include "modules/noticeboard/noticetexts.h"
#include "platform/core/atomicfile.h"
#include "platform/core/datetime.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/savefailure.h"
#include "platform/core/textcodec.h"

#include <QtCore/QFile>

#include <cstring>

namespace {

const char* const InvestFolder = "ChildForms/TickerWall/AllBoard";

// The body is read bounded, as PriceLink keeps it.
constexpr qint64 BodyLimit = 4 << 20;

std::string ReadBounded(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = file.read(BodyLimit);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

std::string TMessageForm::BoardPagePath(records::TMessageHead* head) const
{
    if (!head || !noticeboard::SafeHeadId(head->MsgId))
        return std::string();
    return MessagePath() + "BRD_" + head->MsgId + ".htm";
}

bool TMessageForm::EnsureBoardPage(records::TMessageHead* head)
{
    if (!head || head->MsgType != MessageBoard)
        return true;
    const std::string path = BoardPagePath(head);
    if (path.empty() || FileExists(path))
        return true;
    BuildBoardPage(head);
    return false;
}

void TMessageForm::ReadBoardSymbols(const std::string& bodyPath, std::vector<records::TQuoteSymbolRecord*>& list)
{
    list.clear();
    if (!FileExists(bodyPath) || !pricelink::OpenSymbol)
        return;
    for (const records::TSymbolKey& key : noticeboard::ReadBoardKeys(ReadBounded(bodyPath))) {
        records::TQuoteSymbolRecord* record = pricelink::OpenSymbol(Handle(), &key);
        if (!record)
            continue;
        list.push_back(record);
        // Only the record is wanted: no updates flow for it.
        if (pricelink::CloseSymbol)
            pricelink::CloseSymbol(Handle(), record);
    }
}

int TMessageForm::BuildBoardPage(records::TMessageHead* head)
{
    const std::string path = BoardPagePath(head);
    if (path.empty())
        return 0;
    TMessenger messenger(head);
    messenger.SetFolder(MessagePath());
    DeleteFile(path);
    std::vector<records::TQuoteSymbolRecord*> list;
    std::string page;
    if (head->MsgType == MessageBoard) {
        ReadBoardSymbols(messenger.GetFilePath(), list);
        std::vector<noticeboard::TBoardRow> rows;
        TSymbol symbol;
        for (records::TQuoteSymbolRecord* record : list) {
            symbol.Attach(record);
            noticeboard::TBoardRow row;
            row.Code = records::FieldString(record->Key.sno);
            row.Name = symbol.GetText(0).bytes;
            row.Last = symbol.GetValue(4);
            row.Prev = symbol.GetValue(5);
            rows.push_back(std::move(row));
        }
        const std::string now = FormatDateTime("yyyy/mm/dd hh:nn:ss", Now());
        page = noticeboard::BoardPageText(messenger.GetSendTime(), messenger.GetSubjectBytes(), rows, now,
                                          noticeboard::Texts());
    }
    // The investment board follows the message whether or not it names symbols.
    UpdateInvestBoard(static_cast<int>(messenger.GetSubjectID()), messenger.GetSubjectBytes(), list);
    plat::WriteFileAtomic(path, page);
    return static_cast<int>(list.size());
}

bool TMessageForm::EnsureInvestFile()
{
    if (root_.empty())
        return false;
    const std::string folder = WithRoot(InvestFolder);
    if (!DirectoryExists(folder) && !ForceDirectories(folder))
        return false;
    investFile_ = folder + "/INVEST.ini";
    return plat::SaveOrReport(investFile_, [&] {
        TMemIniFile ini(investFile_);
        if (noticeboard::EnsureInvestHead(ini, noticeboard::Texts()))
            ini.UpdateFile();
    });
}

void TMessageForm::UpdateInvestBoard(int n, const std::string& name,
                                     const std::vector<records::TQuoteSymbolRecord*>& list)
{
    if (!EnsureInvestFile())
        return;
    std::vector<records::TSymbolKey> keys;
    for (const records::TQuoteSymbolRecord* record : list)
        keys.push_back(record->Key);
    const bool saved = plat::SaveOrReport(investFile_, [&] {
        TMemIniFile ini(investFile_);
        // The board file is the quote board's, in UTF-8; the name comes in the record's code page.
        noticeboard::UpdateInvestBoard(ini, n, QuoteTextToUtf8(name), keys, noticeboard::Texts());
        ini.UpdateFile();
    });
    if (!saved)
        return;
    TList symbols;
    for (records::TQuoteSymbolRecord* record : list)
        symbols.Add(record);
    TBoardNotice notice;
    std::memset(&notice, 0, sizeof notice);
    std::strcpy(notice.SectionName, "INVEST");
    records::PutField(notice.SourceTag, name);
    std::strcpy(notice.KindName, "INVEST");
    notice.BoardNo = n;
    notice.Flag = 1;
    notice.List = &symbols;
    NotifyTileBank(&notice);
}

int TMessageForm::NotifyTileBank(void* record)
{
    const std::string path = WithRoot("CommonLib/TileBank.dll");
    if (!LibraryFileExists(path) || !deskapi::LoadVNTRLibrary)
        return 0;
    HMODULE library = deskapi::LoadVNTRLibrary(path.c_str());
    if (!library)
        return 0;
    using TNotify = std::int32_t (*)(TBoardNotice*);
    if (auto notify = reinterpret_cast<TNotify>(GetProcAddress(library, "CustomBoardNotify")))
        notify(static_cast<TBoardNotice*>(record));
    FreeLibrary(library);
    return 1;
}
