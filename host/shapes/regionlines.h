// The region editor's list of script lines: each item is "<indent>|<line>", a line inside k open
// blocks has indent 2k and the braces of the block it opens have 2k + 1; the last item is the
// end line "0|", where new lines go when nothing is chosen, and is never part of the script.
// Reading a script keeps only lines the editor can show as readable text (Mnemonic) and closes
// blocks left open; the nesting is kept within what the evaluation accepts (14 blocks), so the
// editor never writes a script that fails for its depth.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The readable text of a script line ("Rectangle (0,0,W,H)"); empty when the line is not one
// the editor understands.
std::string RegionLineMnemonic(std::string_view line);

class TRgnLines {
public:
    // Blocks a script may nest (the evaluation's limit).
    static constexpr int kMaxBlocks = 14;
    static constexpr const char* kTooManyBlocks = "Only 15 embedded blocks are allowed";

    TRgnLines();

    // Reads a script into the list; what the user is told (lines dropped, reading stopped) is
    // appended to messages, in order.
    void SetRgnString(std::string_view script, std::vector<std::string>& messages);
    // The script: every line but the end line, joined by CR LF.
    std::string GetRgnString() const;
    // Every line in single quotes, joined by #13#10 (a string constant of the script).
    std::string CopyAsString() const;

    const std::vector<std::string>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    bool IsEndLine(int index) const { return index == Count() - 1; }

    static int IndentOf(std::string_view item);
    static std::string LineOf(std::string_view item);

    // The indent a new line gets before the item: its own, one less before a "{" (outside the
    // block), one more before a "}" (inside it).
    int NewLineIndent(int index) const;
    // Puts a line before the chosen item (before the end line when none is chosen, which is
    // then chosen); the chosen item stays chosen.
    void InsCommand(const std::string& line);
    // Puts an empty block before the chosen item and chooses its "}". False with the message
    // to show when the block would nest too deep; false without one when nothing is chosen.
    bool InsertBlock(std::string& message);
    // What deleting the item removes: the item, or for a brace the whole block [first, last].
    void DeleteRange(int index, int& first, int& last) const;
    // Deletes that range; the item then standing at first is chosen.
    void Delete(int index);
    // Replaces an item's line, keeping its indent.
    void SetLine(int index, const std::string& line);

private:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};
