// The two statistics of the map view that the performance report sends: the
// objects drawn per frame and the measured frame rate, each with its
// minimum, maximum, sample count and running mean. The map view adds a
// sample a frame; the controller's timer sends and empties them
// (SendFrameStatistics, graphics/Surface.h).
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
