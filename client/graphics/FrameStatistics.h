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
};

extern TFrameStatistics FrameCountStatistics;
extern TFrameStatistics FrameRateStatistics;
