// Sample window module B of the frame tests (window class TFormSampleB, which derives from this
// library's own TFormSampleA).
#define SAMPLE_BASE_NAME "FormSampleB"
#define SAMPLE_DERIVED
#include "framesample.h"
