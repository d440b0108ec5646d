// The user's favourite accounts: the list that the order configuration dialog writes to
// FavorGroup.ini in the Config folder, read back for the login that wrote it and resolved to
// BrokerLink's account records, so that the order form can offer those accounts first.
//
// FavorGroup.ini: [System] MutexName = the owner key of the login that wrote it ("None" by
// default), either as it stands (as older files hold it) or as "sha256:" and the hex digest of its UTF-8 bytes (so that
// an identity number need not lie in the file; this list writes only that form);
// [FavorAccountList] name=type:branch:account.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace records {
struct AccountRecord;
}

struct TFavorAccountItem {
    char AccountType = '\0';
    std::string BranchCode;
    std::string AccountNo;
    records::AccountRecord* Account = nullptr; // BrokerLink's record, null when not found; not owned

    // "type:branch:account": with three parts or more takes the first character of the first,
    // the second and the third; with fewer the item stays empty.
    void Parse(std::string_view text);
};

class TFavorAccountList {
public:
    static constexpr const char* FileName = "FavorGroup.ini";
    static constexpr int MaxLines = 50;

    TFavorAccountList() = default;
    ~TFavorAccountList() = default;
    TFavorAccountList(const TFavorAccountList&) = delete;
    TFavorAccountList& operator=(const TFavorAccountList&) = delete;

    // Rebuilds the list for the current login: the owner key from the company id and BrokerLink's
    // first login account; nothing unless the file's owner is that key; then at most the first 50
    // lines, an item without branch or account dropped.
    void Load();
    void Clear();
    int GetCount() const { return static_cast<int>(items_.size()); }
    // Null when the index is out of range.
    TFavorAccountItem* GetItem(int index) const;
    const std::string& OwnerKey() const { return ownerKey_; }

    // Appends the account of BrokerLink's record (type, branch and account read from it); a null
    // record or one an item already holds (the same record) adds nothing.
    void AddAccount(records::AccountRecord* account);
    // "type:branch:account" of an item.
    static std::string ItemText(const TFavorAccountItem& item);
    // Replaces the whole file (atomically) with the owner and the items in order, keys "01",
    // "02", ...; the owner is written only as "sha256:" and its digest, never in clear. Nothing is
    // written without an owner key (no log-in): false then, and when the file cannot be written.
    bool Save() const;
    // The owner as the file holds it: "sha256:" and the hex digest of the key's UTF-8 bytes.
    static std::string HashedOwner(const std::string& ownerKey);

    // "company_login": the login id for a login by identity (type ' '), branch_account for types
    // E, F, M, S and T; empty for any other type or without a first account.
    static std::string BuildOwnerKey(const std::string& companyId, const void* firstAccount);
    // True when the file's MutexName names this owner, in clear or as its digest.
    static bool OwnerMatches(const std::string& mutexName, const std::string& ownerKey);

private:
    std::vector<std::unique_ptr<TFavorAccountItem>> items_;
    std::string ownerKey_;
};

// Frees every non-null item of list by mode and empties it: 0 frees memory from malloc, 1 deletes
// an item, 2 deletes an array. 0 when done, 1 for a null list, 3 for any other mode (the list is
// left as it is); a list of untyped items can only be freed (mode 0).
template <class T>
int DeleteListItems(std::vector<T*>* list, int mode)
{
    if (!list)
        return 1;
    if (mode < 0 || mode > 2 || (std::is_void_v<T> && mode != 0))
        return 3;
    for (T* item : *list) {
        if (!item)
            continue;
        if (mode == 0) {
            std::free(item);
        } else if constexpr (!std::is_void_v<T>) {
            if (mode == 1)
                delete item;
            else
                delete[] item;
        }
    }
    list->clear();
    return 0;
}
