/*
 * Parses INI text into an ordered list of sections, each a name with its raw "name=value" lines,
 * and answers every read and write from that memory image. Loading runs from the file through
 * decoding and a check for binary content into SetStrings, the one parser; GetStrings is its
 * counterpart, feeding both UpdateFile and SaveToStream. Typed reads and writes convert to and
 * from text and go through ReadString and WriteString. Changes stay in memory until UpdateFile is
 * called.
 */
#include "platform/core/meminifile.h"

#include "platform/core/atomicfile.h"
#include "platform/core/exceptions.h"
#include "platform/core/folders.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/core/utf8.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Relies on DecodeUtf8 moving i past at least one byte per call. A byte of 0x80 or above that was
// consumed alone belongs to no valid sequence, so the text is not UTF-8; a lone ASCII byte passes.
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        plat::DecodeUtf8(text, i);
        if (i == at + 1 && static_cast<unsigned char>(text[at]) >= 0x80)
            return false; // a byte that starts no character
    }
    return true;
}

// Bytes no settings text holds: NUL and the control characters other than tab, line ends,
// form feed and the old end-of-file mark.
bool HoldsBinary(std::string_view text)
{
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE4 would compare as -28, below 0x20, and every
        // non-ASCII text would count as binary.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A)
            return true;
    }
    return false;
}

} // namespace

// The header only declares this type, so whatever needs it complete lives in this file. Lines keep
// their full text, including those without '='.
struct TMemIniFile::Section {
    std::string name;
    TStringList lines;
};

TMemIniFile::TMemIniFile(const std::string& fileName) : fileName_(fileName)
{
    LoadValues();
}

// Defined here because destroying the unique_ptrs needs the complete Section.
TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadValues()
{
    // Emptied before anything can return or throw, so a missing, damaged or unreadable file never
    // leaves the previous image behind.
    Clear();
    damaged_ = false;
    if (fileName_.empty())
        return;
    const std::string path = plat::ResolvePath(fileName_);
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return; // a new file
    // An existing file that cannot be read is an error: writing back an empty image would
    // destroy it.
    auto bytes = plat::ReadWholeFile(path);
    if (!bytes) {
        // Saved at once, since building the exception may change errno.
        const int err = errno;
        throw EFOpenError::Of(fileName_, err, false);
    }
    std::string text = std::move(*bytes);
    // A byte-order mark settles the encoding: such text skips the UTF-8 check and is never
    // converted. Text shorter than three bytes simply compares unequal.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    // Older settings files were written in code page 950: text that is not UTF-8 is read as that.
    else if (!IsUtf8(text))
        text = plat::Cp950ToUtf8(text);
    // A file that is no text at all is read as an empty one; its owner may tell the user.
    damaged_ = HoldsBinary(text);
    if (damaged_)
        return;
    TStringList list;
    list.SetText(text);
    SetStrings(&list);
}

// A linear search that stops at the first match. When a file repeats a section header, both
// sections are kept and written back, but lookups see only the earlier one.
const TMemIniFile::Section* TMemIniFile::FindSection(const std::string& name) const
{
    for (const auto& s : sections_)
        if (AnsiCompareText(s->name, name) == 0)
            return s.get();
    return nullptr;
}

TMemIniFile::Section* TMemIniFile::FindSection(const std::string& name)
{
    return const_cast<Section*>(static_cast<const TMemIniFile*>(this)->FindSection(name));
}

// Does not look for an existing section of that name; WriteString checks first, while SetStrings
// adds one per header. The reference stays valid as sections_ grows, because each Section has its
// own heap allocation.
TMemIniFile::Section& TMemIniFile::AddSection(const std::string& name)
{
    auto section = std::make_unique<Section>();
    section->name = name;
    sections_.push_back(std::move(section));
    return *sections_.back();
}

// The default stands in only for a missing section or key; a key stored as "name=" is found and
// does not give the default.
std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) const
{
    if (const Section* s = FindSection(section)) {
        const int i = s->lines.IndexOfName(ident);
        if (i >= 0)
            return s->lines.ValueFromIndex(i);
    }
    return defaultValue;
}

int TMemIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const
{
    // The empty fallback sends a missing key down the same path as text that is no number, so both
    // end in defaultValue.
    return StrToIntDef(ReadString(section, ident, std::string()), defaultValue);
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(const std::string& section, const std::string& ident, double defaultValue) const
{
    const std::string s = ReadString(section, ident, std::string());
    double v;
    // v is uninitialised until the parse succeeds, so it may be read only on that branch; the date
    // and time readers below follow the same pattern.
    return !s.empty() && TryStrToFloat(s, v) ? v : defaultValue;
}

TDateTime TMemIniFile::ReadDate(const std::string& section, const std::string& ident, TDateTime defaultValue) const
{
    const std::string s = ReadString(section, ident, std::string());
    TDateTime v;
    return !s.empty() && TryStrToDate(s, v) ? v : defaultValue;
}

TDateTime TMemIniFile::ReadDateTime(const std::string& section, const std::string& ident, TDateTime defaultValue) const
{
    const std::string s = ReadString(section, ident, std::string());
    TDateTime v;
    return !s.empty() && TryStrToDateTime(s, v) ? v : defaultValue;
}

TDateTime TMemIniFile::ReadTime(const std::string& section, const std::string& ident, TDateTime defaultValue) const
{
    const std::string s = ReadString(section, ident, std::string());
    TDateTime v;
    return !s.empty() && TryStrToTime(s, v) ? v : defaultValue;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    Section* s = FindSection(section);
    if (!s)
        s = &AddSection(section);
    // The whole line is replaced, so the key takes on the spelling of ident. The value is stored
    // untrimmed, but SetStrings trims it when the saved text is parsed again.
    const std::string line = ident + "=" + value;
    const int i = s->lines.IndexOfName(ident);
    if (i >= 0)
        s->lines.Put(i, line);
    else
        s->lines.Add(line);
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

void TMemIniFile::WriteFloat(const std::string& section, const std::string& ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

void TMemIniFile::WriteDate(const std::string& section, const std::string& ident, TDateTime value)
{
    WriteString(section, ident, DateToStr(value));
}

void TMemIniFile::WriteDateTime(const std::string& section, const std::string& ident, TDateTime value)
{
    WriteString(section, ident, DateTimeToStr(value));
}

void TMemIniFile::WriteTime(const std::string& section, const std::string& ident, TDateTime value)
{
    WriteString(section, ident, TimeToStr(value));
}

void TMemIniFile::ReadSection(const std::string& section, TStrings* strings) const
{
    strings->BeginUpdate();
    strings->Clear();
    if (const Section* s = FindSection(section))
        for (int i = 0; i < s->lines.Count(); ++i)
            strings->Add(s->lines.Names(i));
    strings->EndUpdate();
}

void TMemIniFile::ReadSections(TStrings* strings) const
{
    strings->BeginUpdate();
    strings->Clear();
    for (const auto& s : sections_)
        strings->Add(s->name);
    strings->EndUpdate();
}

void TMemIniFile::ReadSectionValues(const std::string& section, TStrings* strings) const
{
    strings->BeginUpdate();
    strings->Clear();
    if (const Section* s = FindSection(section))
        strings->AddStrings(&s->lines);
    strings->EndUpdate();
}

bool TMemIniFile::SectionExists(const std::string& section) const
{
    const Section* s = FindSection(section);
    // A bare header with no lines counts as absent here, although ReadSections still lists its
    // name.
    return s && s->lines.Count() > 0;
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& ident) const
{
    const Section* s = FindSection(section);
    if (!s)
        return false;
    for (int i = 0; i < s->lines.Count(); ++i)
        if (AnsiCompareText(s->lines.Names(i), ident) == 0)
            return true;
    return false;
}

void TMemIniFile::EraseSection(const std::string& section)
{
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (AnsiCompareText((*it)->name, section) == 0) {
            sections_.erase(it);
            // Leaving at once matters: erase has invalidated the iterator. A later section of the
            // same name survives and becomes the one lookups find.
            return;
        }
    }
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident)
{
    if (Section* s = FindSection(section)) {
        const int i = s->lines.IndexOfName(ident);
        // The section stays even when this was its last line, and its header is still written out.
        if (i >= 0)
            s->lines.Delete(i);
    }
}

void TMemIniFile::UpdateFile()
{
    TStringList list;
    GetStrings(&list);
    if (fileName_.empty() || !plat::WriteFileAtomic(plat::ResolvePath(fileName_), list.Text())) {
        // With an empty name no write was tried and errno means nothing, so ENOENT is reported
        // instead.
        const int err = fileName_.empty() ? ENOENT : errno;
        throw EFOpenError::Of(fileName_, err, true);
    }
}

void TMemIniFile::GetStrings(TStrings* list) const
{
    list->BeginUpdate();
    for (const auto& s : sections_) {
        list->Add("[" + s->name + "]");
        for (int i = 0; i < s->lines.Count(); ++i)
            list->Add(s->lines.Get(i));
        list->Add(std::string());
    }
    list->EndUpdate();
}

// Only the image is replaced; fileName_ and damaged_ keep their values.
void TMemIniFile::LoadFromStream(TStream* stream)
{
    TStringList lines;
    stream->SetPosition(0);
    lines.LoadFromStream(stream);
    SetStrings(&lines);
}

void TMemIniFile::SaveToStream(TStream* stream) const
{
    TStringList lines;
    GetStrings(&lines);
    lines.SaveToStream(stream);
}

void TMemIniFile::SetStrings(const TStrings* list)
{
    Clear();
    Section* current = nullptr;
    for (int i = 0; i < list->Count(); ++i) {
        const std::string s = Trim(list->Get(i));
        if (s.empty() || s[0] == ';')
            continue;
        // A lone "[" fails the second test, so the length is at least 2 and the subtraction cannot
        // wrap. "[ Main ]" has 8 characters: the 6 inside are trimmed to "Main", and "[]" gives a
        // section with an empty name.
        if (s[0] == '[' && s.back() == ']') {
            current = &AddSection(Trim(s.substr(1, s.size() - 2)));
        } else if (current) {
            // Only the first '=' separates: "a = b = c" is stored as "a=b = c".
            const size_t eq = s.find('=');
            if (eq != std::string::npos)
                current->lines.Add(Trim(s.substr(0, eq)) + "=" + Trim(s.substr(eq + 1)));
            else
                current->lines.Add(s);
        }
    }
}

// Without reload the current image is kept, and the next UpdateFile writes it under the new name.
// With reload unsaved changes are lost, and if the read throws, the new name remains with an empty
// image.
void TMemIniFile::Rename(const std::string& fileName, bool reload)
{
    fileName_ = fileName;
    if (reload)
        LoadValues();
}

void TMemIniFile::Clear()
{
    sections_.clear();
}
