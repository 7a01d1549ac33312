#include "graphics/FrameStatistics.h"

TFrameStatistics FrameCountStatistics;
TFrameStatistics FrameRateStatistics;
