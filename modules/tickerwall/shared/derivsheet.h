// TDerivSheet: the warrant-information text of a symbol split into its first three parts (the
// warrant symbol reads them as an integer, a number and a number in thousandths).
#pragma once

#include "common/quotes/msgsplitter.h"

#include <string>

class TDerivSheet : public TCustomMsgSplitter {
public:
    explicit TDerivSheet(const char* text = nullptr);

    void Attach(void* text) override;
    void ParseTexts();

    std::string Text1;
    std::string Text2;
    std::string Text3;
};
