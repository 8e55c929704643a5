#include "ReportCanvas.h"

TReportCanvas::~TReportCanvas() = default;
