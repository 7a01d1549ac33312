#include "protocol/MessagePayloads.h"

#include "support/MyException.h"

TEditTextData::~TEditTextData() {
  delete[] Text;
  delete[] Author;
  delete[] Date;
}

TEditListData::~TEditListData() { delete[] Text; }

void CloseChannelBuffer(CTextBuffer* Buffer) {
  // The two standing buffers belong to talk itself.
  if (Buffer == DefaultTextBuffer || Buffer == ServerMessagesTextBuffer) return;
  delete Buffer;
}

TChannelData::TChannelData(int ChannelId, std::string ChannelName, CTextBuffer* TextBuffer)
    : ChannelId(ChannelId), ChannelName(std::move(ChannelName)), TextBuffer(TextBuffer) {
  ORVEK_CHECK(TextBuffer != nullptr);
  ORVEK_CHECK_TEXT(!this->ChannelName.empty(), "ChannelName.size() > 0", "", 0, "", 0);
}

TReportData::~TReportData() { delete Report; }
