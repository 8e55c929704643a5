/*
 * Supplies canvas defaults: a page count draws nothing unless overridden.
 */
#include "ReportCanvas.h"

TReportCanvas::~TReportCanvas() = default;

void TReportCanvas::DrawPageCount(TReportGlyphs&, QPointF) {}
