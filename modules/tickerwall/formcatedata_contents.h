// The content objects of the board kinds TFormCateData loads itself, shared by the sources of
// its loaders (formcatedata_loaders.cpp, formcatedata_underlyings.cpp). Each is made on first
// use and kept until the form goes.
#pragma once

#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/shared/futureobj.h"
#include "modules/tickerwall/shared/industry2obj.h"
#include "modules/tickerwall/shared/loadfileobj.h"
#include "modules/tickerwall/shared/newloadfileobj.h"
#include "modules/tickerwall/shared/optionbasicobj.h"
#include "modules/tickerwall/shared/positionobj.h"
#include "modules/tickerwall/shared/twfutdsuseobj.h"

#include <memory>

struct TFormKindContents {
    std::unique_ptr<TFutureObj> FutureObj;
    std::unique_ptr<TFSpreadObj> FSpreadObj;
    std::unique_ptr<TPostionObj> PositionObj;
    std::unique_ptr<TProfileObj> ProfileObj;
    std::unique_ptr<TInvestObj> InvestObj;
    std::unique_ptr<TSelectionObj> SelectionObj;
    std::unique_ptr<TIndustry2Obj> Industry2Obj;
    std::unique_ptr<TUKProfileObj> UKProfile;
    std::unique_ptr<TNewLoadFileObj> NewLoadFileObj;
    std::unique_ptr<TTwFutdsUseObj> FutdsUse;
    std::unique_ptr<TNewPositionObj> NewPositionObj;
    std::unique_ptr<TOptPModelObj> OptPModelObj;
};
