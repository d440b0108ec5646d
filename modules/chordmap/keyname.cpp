/*
 * Turns a virtual key code into the text shown for it. Letters, digits and F1 to F12 are worked
 * out from the code itself, the rest come from a linear search of a fixed table, and a code found
 * in neither gives a single blank.
 */
#include "modules/chordmap/keyname.h"

#include <array>
#include <utility>

namespace {

// Codes with a name of their own (letters, digits and F1 to F12 are spelt out below).
constexpr std::pair<std::uint16_t, const char*> Names[] = {
    {0, "未設定"},       {8, "BackSpace"},    {9, "TAB"},          {27, "Esc"},          {32, "空間棒"},
    {33, "PageUp"},      {34, "PageDown"},    {35, "End"},         {36, "Home"},         {37, "Left"},
    {38, "Up"},          {39, "Right"},       {40, "Down"},        {44, "Print Screen"}, {45, "Insert"},
    {46, "Delete"},      {47, "Help"},        {93, "選項鍵"},      {96, "數字鍵盤 0"},   {97, "數字鍵盤 1"},
    {98, "數字鍵盤 2"},  {99, "數字鍵盤 3"},  {100, "數字鍵盤 4"}, {101, "數字鍵盤 5"},  {102, "數字鍵盤 6"},
    {103, "數字鍵盤 7"}, {104, "數字鍵盤 8"}, {105, "數字鍵盤 9"}, {106, "數字鍵盤 *"},  {107, "數字鍵盤 +"},
    {108, "數字鍵盤 |"}, {109, "數字鍵盤 -"}, {110, "數字鍵盤 ."}, {111, "數字鍵盤 /"},  {186, ";(:)"},
    {187, "=(+)"},       {188, ",(<)"},       {189, "-(_)"},       {190, ".(>)"},        {191, "/(?)"},
    {192, "`(~)"},       {219, "[({)"},       {220, "\\(|)"},      {221, "](})"},        {222, "'(\")"},
};

} // namespace

std::string KeyName(std::uint16_t key)
{
    // Upper case only: 97 is the character 'a' but, as a key code, the numeric pad's 1, which the
    // table names.
    if (key >= 'A' && key <= 'Z')
        return std::string(1, static_cast<char>(key));
    if (key >= '0' && key <= '9')
        return std::string(1, static_cast<char>(key));
    // 112 gives 112 - 111 = 1, so "F1", and 123 gives "F12"; 124 falls through to the blank.
    if (key >= 112 && key <= 123)
        return "F" + std::to_string(key - 111);
    for (const auto& [code, name] : Names)
        if (code == key)
            return name;
    // Code 0 has a table entry and does not get here; 16, Shift by itself, does.
    return " ";
}
