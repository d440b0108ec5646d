// BrokerPick's exports: the recommended-broker window, a new one for every call.
#include "modules/brokerpick/recommendedbrokermdi.h"

#include "common/forms/moduleframeexports.h"

namespace {

struct TBrokerPickFrame {
    static void ImportState(TRecommendedBrokerMDI* window, TStream* params) { window->ImportState(params); }
    static void ExportState(TRecommendedBrokerMDI* window, TStream* params) { window->ExportState(params); }
};

} // namespace

// The library offers no Execute (its export list leaves it out), so the shared window stays null.
VN_MODULE_FRAME_WITH(TRecommendedBrokerMDI, _RecommendedBrokerMDI, TBrokerPickFrame);
