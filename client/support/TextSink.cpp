/*
 * Keeps the registered pair of hooks and passes each text to its own one.
 */
#include "support/TextSink.h"

namespace {

TTextSink Sink;

}  // namespace

void SetTextSink(const TTextSink& NewSink) { Sink = NewSink; }

void ShowStatusText(const char* Text) { Sink.StatusMessage(Text); }

void AddServerLogText(const char* Text) { Sink.ServerLogLine(Text); }
