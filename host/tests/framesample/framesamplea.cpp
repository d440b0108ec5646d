// Sample window module A of the frame tests (window class TFormSampleA).
#define SAMPLE_BASE_NAME "FormSampleA"
#include "framesample.h"
