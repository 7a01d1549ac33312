#include "support/TextSink.h"

namespace {

TTextSink Sink;

}  // namespace

void SetTextSink(const TTextSink& NewSink) { Sink = NewSink; }

void ShowStatusText(const char* Text) {
  if (Sink.StatusMessage != nullptr) Sink.StatusMessage(Text);
}

void AddServerLogText(const char* Text) {
  if (Sink.ServerLogLine != nullptr) Sink.ServerLogLine(Text);
}
