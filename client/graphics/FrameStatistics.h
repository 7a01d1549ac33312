// The two statistics of the map view that the performance report sends: the
// objects drawn per frame and the measured frame rate, each with its
// minimum, maximum, sample count and running mean.
#pragma once

#include <cstdint>

struct TFrameStatistics {
  double Minimum = 0;
  double Maximum = 0;
  uint32_t Count = 0;
  double Mean = 0;
  void clear() { *this = TFrameStatistics(); }
  // One sample: a minimum below 1 (none yet) takes the sample whatever it
  // is; the mean runs over all samples.
  void add(double Value);
};

extern TFrameStatistics FrameCountStatistics;
extern TFrameStatistics FrameRateStatistics;

// The callback of the controller's 3000-tick timer: while the game runs, the
// login server allows the report and FrameCountStatistics holds at least 100
// samples, sends the performance report with the current surface's frame
// rate limit. Then both records are emptied, sent or not.
void SendFrameStatistics();
