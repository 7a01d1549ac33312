/*
 * Keeps running statistics of samples and sends them as a report when the conditions hold. Samples
 * go in through add, one at a time, without being stored.
 */
#include "graphics/FrameStatistics.h"

#include "graphics/Surface.h"
#include "protocol/Connection.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/LoginPackets.h"
#include "support/MyException.h"

TFrameStatistics FrameCountStatistics;
TFrameStatistics FrameRateStatistics;

void TFrameStatistics::add(double Value) {
  Minimum = Minimum < 1 ? Value : (Value < Minimum ? Value : Minimum);
  Maximum = Value > Maximum ? Value : Maximum;
  // Count is still the old number here: a mean of 10 over 2 samples and a new 16 give (20 + 16) /
  // 3 = 12.
  Mean = (Mean * Count + Value) / (static_cast<double>(Count) + 1);
  ++Count;
}

void SendFrameStatistics() {
  ORVEK_TRY {
    if (ConnectionState == GAME_RUNNING && PerformanceReportAllowed && FrameCountStatistics.Count >= 100)
      SendPerformanceReport(GetCurrentSurface()->FrameRateLimit);
    FrameCountStatistics.clear();
    FrameRateStatistics.clear();
  }
  ORVEK_CATCH0()
}
