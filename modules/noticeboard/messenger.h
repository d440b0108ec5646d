// TMessenger: the message centre's wrapper of one of PriceLink's message heads (read and flagged
// in place, never owned), with the message folder its files lie in.
#pragma once

#include "common/base/attendant.h"

#include <cstdint>
#include <string>

namespace records {
struct TMessageHead;
} // namespace records

// Message kinds.
inline constexpr std::uint32_t MessageBulletin = 1;
inline constexpr std::uint32_t MessageGeneral = 2;
inline constexpr std::uint32_t MessageBoard = 3;
inline constexpr std::uint32_t MessageOrder = 4;

class TMessenger : public TAttendant {
public:
    explicit TMessenger(records::TMessageHead* head = nullptr);

    void Attach(void* record) override;
    records::TMessageHead* Head() const;
    // The folder with its trailing separator.
    void SetFolder(const std::string& folder) { folder_ = folder; }
    const std::string& Folder() const { return folder_; }

    std::string GetId() const;
    std::string GetSendTime() const;
    // The subject as the user reads it, in UTF-8.
    std::string GetSubject() const;
    // The subject converted but still in the code page of the record.
    std::string GetSubjectBytes() const;
    std::uint32_t GetKind() const;
    std::uint32_t GetSubjectID() const;
    bool IsDeleted() const;
    bool IsRead() const;
    // folder + id + the kind's extension; empty without a head or with an id that names no file.
    std::string GetFilePath() const;
    // The same path, and the head marked read.
    std::string MarkReadAndGetPath();
    void SetHeadRead(bool read);

private:
    std::string folder_;
};

// The hhmmss number after the ninth character of a send time ("yyyymmdd?hhmmss"); 0 without one.
int SendTimeOfDay(const std::string& sendTime);
// Shown text of a code-page text of the quote records (simplified Chinese when the link says so).
std::string QuoteTextToUtf8(const std::string& bytes);
