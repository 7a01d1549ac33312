/*
 * Folds samples into running figures; the mean needs the old Count, so the increment comes last.
 */
#include "support/FrameStatistics.h"

TFrameStatistics FrameCountStatistics;
TFrameStatistics FrameRateStatistics;

void TFrameStatistics::add(double Value) {
  Minimum = Minimum < 1 ? Value : (Value < Minimum ? Value : Minimum);
  Maximum = Value > Maximum ? Value : Maximum;
  Mean = (Mean * Count + Value) / (static_cast<double>(Count) + 1);
  ++Count;
}
