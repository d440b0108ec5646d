// String lists of the run-time library. TStrings is the abstract list (name=value access,
// delimited and line-broken text, files and streams); TStringList stores its lines with an
// untyped object pointer each, and can keep itself sorted. Text is UTF-8.
#pragma once

#include "platform/core/export.h"

#include <functional>
#include <string>
#include <vector>

class TStream;
class TStringList;

enum TDuplicates { dupIgnore, dupAccept, dupError };

class PLAT_API TStrings {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    virtual ~TStrings();

    // ---- what a concrete list provides ----
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& s);
    virtual void* GetObject(int index) const;
    virtual void PutObject(int index, void* object);
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // ---- lines and objects ----
    std::string Strings(int index) const { return Get(index); }
    std::string operator[](int index) const { return Get(index); }
    void* Objects(int index) const { return GetObject(index); }
    virtual int Add(const std::string& s);
    virtual int AddObject(const std::string& s, void* object);
    virtual void InsertObject(int index, const std::string& s, void* object);
    virtual void AddStrings(const TStrings* source);
    // Copies lines, objects and the text settings (delimiter, quote, separator) of source.
    virtual void Assign(const TStrings* source);
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);
    virtual int IndexOf(const std::string& s) const;
    int IndexOfObject(const void* object) const;
    bool Equals(const TStrings* other) const;

    // ---- name=value lines ----
    // The name of line index: the text before the first separator, "" when there is none.
    std::string Names(int index) const;
    int IndexOfName(const std::string& name) const;
    std::string Values(const std::string& name) const;
    // Sets or adds name=value; an empty value deletes the line.
    void SetValues(const std::string& name, const std::string& value);
    // The text after the first separator of line index, "" when there is none.
    std::string ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const std::string& value);
    char NameValueSeparator() const { return nameValueSeparator_; }
    void SetNameValueSeparator(char c) { nameValueSeparator_ = c; }

    // ---- whole-list texts ----
    // Every line followed by CR LF.
    std::string Text() const;
    // Lines broken at CR LF, CR or LF.
    void SetText(const std::string& text);
    // Lines joined by Delimiter; a line holding a blank, a control character, the delimiter or
    // the quote is quoted, quotes doubled (blanks and control characters only when not
    // StrictDelimiter). A single empty line gives two quotes.
    std::string DelimitedText() const;
    // The reverse; without StrictDelimiter, blanks and control characters also delimit.
    void SetDelimitedText(const std::string& text);
    // DelimitedText with ',' and '"', whatever Delimiter and QuoteChar are, never strict.
    std::string CommaText() const;
    void SetCommaText(const std::string& text);
    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char c) { delimiter_ = c; }
    char QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char c) { quoteChar_ = c; }
    bool StrictDelimiter() const { return strictDelimiter_; }
    void SetStrictDelimiter(bool strict) { strictDelimiter_ = strict; }

    // ---- files and streams (UTF-8; a byte-order mark on input is skipped) ----
    // EFOpenError when the file cannot be read or written; saving is an atomic rewrite.
    virtual void LoadFromFile(const std::string& path);
    virtual void SaveToFile(const std::string& path) const;
    // Reads from the stream's position to its end.
    virtual void LoadFromStream(TStream* stream);
    virtual void SaveToStream(TStream* stream) const;

    // ---- change batching ----
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

protected:
    // Case rule of IndexOf, IndexOfName and sorting; here case-insensitive.
    virtual int CompareStrings(const std::string& a, const std::string& b) const;
    // Called when the update count leaves or reaches zero.
    virtual void SetUpdateState(bool updating);
    void Error(const char* message, int index) const;

private:
    std::string DelimitedTextWith(char delimiter, char quote, bool strict) const;
    void SetDelimitedTextWith(const std::string& text, char delimiter, char quote, bool strict);

    char nameValueSeparator_ = '=';
    char delimiter_ = ',';
    char quoteChar_ = '"';
    bool strictDelimiter_ = false;
    int updateCount_ = 0;
};

// Compares the lines at index1 and index2 of list: < 0, 0, > 0.
using TStringListSortCompare = std::function<int(TStringList* list, int index1, int index2)>;

class PLAT_API TStringList : public TStrings {
public:
    TStringList();
    ~TStringList() override;

    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    void Insert(int index, const std::string& s) override;
    void InsertObject(int index, const std::string& s, void* object) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::string& s) override;
    int AddObject(const std::string& s, void* object) override;
    void Exchange(int index1, int index2) override;
    int IndexOf(const std::string& s) const override;

    // Binary search of a sorted list: true when found; index is the match (the first one
    // unless duplicates are accepted) or where s would be inserted.
    virtual bool Find(const std::string& s, int& index) const;
    // Sorts an unsorted list (a sorted list already is).
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& compare);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates d) { duplicates_ = d; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);

    // Fired after every change and at the end of an update batch, never inside one.
    std::function<void(TStrings* sender)> OnChange;
    std::function<void(TStrings* sender)> OnChanging;

protected:
    int CompareStrings(const std::string& a, const std::string& b) const override;
    void SetUpdateState(bool updating) override;
    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        std::string text;
        void* object = nullptr;
    };
    void CheckIndex(int index) const;
    void InsertItem(int index, const std::string& s, void* object);
    void QuickSort(int lo, int hi, const TStringListSortCompare& compare);

    std::vector<Item> items_;
    TDuplicates duplicates_ = dupIgnore;
    bool sorted_ = false;
    bool caseSensitive_ = false;
};
