// ReportForm's exports: the module frame over the order desk window, and nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/reportform/ttreportform.h"

VN_MODULE_FRAME(TTReportForm, ReportForm);
