/*
 * Splits a text through the base splitter and copies its first three parts; construction and
 * Attach both parse again, and missing parts stay empty because ParseTexts clears first.
 */
#include "modules/tickerwall/shared/derivsheet.h"

TDerivSheet::TDerivSheet(const char* text) : TCustomMsgSplitter(text)
{
    ParseTexts();
}

void TDerivSheet::Attach(void* text)
{
    TCustomMsgSplitter::Attach(text);
    ParseTexts();
}

void TDerivSheet::ParseTexts()
{
    Text1.clear();
    Text2.clear();
    Text3.clear();
    const int parts = GetPartCount();
    if (!FRecord || parts == 0)
        return;
    Text1 = GetPart(0).bytes;
    if (parts > 1)
        Text2 = GetPart(1).bytes;
    if (parts > 2)
        Text3 = GetPart(2).bytes;
}
