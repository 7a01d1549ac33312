#include "chat/ConsoleWindow.h"

#include "protocol/MessagePayloads.h"
#include "shell/Preferences.h"
#include "support/MyException.h"

CConsoleWindow::CConsoleWindow() { allocateDrawingList(1); }

CConsoleWindow::~CConsoleWindow() {
  if (Height > 0) Settings.ConsoleHeight = Height;
  for (const TTab& Tab : Tabs)
    if (!Tab.Standing) CloseChannelBuffer(Tab.Buffer);
}

int CConsoleWindow::getMinimumHeight() { return SkinProperties.ConsoleWindow.MinimumHeight; }

void CConsoleWindow::updateDrawingList() {
  ORVEK_TRY {
    allocateDrawingList(1);
    DrawingList[0] = TDrawingListEntry(1, 0, 0, Width, Height);
  }
  ORVEK_CATCH0()
}

void CConsoleWindow::handleKey(int Key) { Keys.push_back(Key); }

void CConsoleWindow::addStandingTab(CTextBuffer* Buffer, const char* Caption) {
  if (Buffer == nullptr) return;
  openTab(Buffer, Caption);
  Tabs[size_t(Current)].Standing = true;
}

void CConsoleWindow::addServerLogTab(CTextBuffer* Buffer) { addStandingTab(Buffer, "Server Log"); }

void CConsoleWindow::addLocalChatTab(CTextBuffer* Buffer) { addStandingTab(Buffer, "Local Chat"); }

void CConsoleWindow::select(const CTextBuffer* Buffer) {
  for (size_t i = 0; i < Tabs.size(); ++i)
    if (Tabs[i].Buffer == Buffer) Current = static_cast<int>(i);
}

CTextBuffer* CConsoleWindow::getCurrentBuffer() const { return Current >= 0 ? Tabs[size_t(Current)].Buffer : nullptr; }

void CConsoleWindow::openTab(CTextBuffer* Buffer, const char* Caption) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer!=NULL", "", 0, "", 0);
    for (const TTab& Tab : Tabs)
      if (Tab.Buffer == Buffer) {
        select(Buffer);
        return;
      }
    Tabs.push_back({Buffer, Caption != nullptr ? Caption : "", 0, "", -1});
    Current = static_cast<int>(Tabs.size()) - 1;
    ConsoleChanged = true;
  }
  ORVEK_CATCH0()
}

CTextBuffer* CConsoleWindow::openChannel(const TChannelData* ChannelData) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(ChannelData != nullptr, "pChannelData != NULL", "", 0, "", 0);
    openTab(ChannelData->m_TextBuffer, ChannelData->m_ChannelName.c_str());
    Tabs[size_t(Current)].ChannelId = ChannelData->m_ChannelID;
    if (!ChannelData->m_Participants.empty()) {
      std::string Text = "Channel participants: ";
      for (size_t i = 0; i < ChannelData->m_Participants.size(); ++i) {
        if (i > 0) Text += ", ";
        Text += ChannelData->m_Participants[i].substr(0, 30);
      }
      Text += ".";
      AppendToTextBuffer(ChannelData->m_TextBuffer, 0, Text.c_str(), TALK_CHANNEL_MESSAGE, nullptr, 0);
    }
    return ChannelData->m_TextBuffer;
  }
  ORVEK_CATCH0()
}

CTextBuffer* CConsoleWindow::openPrivateChannel(int ReceiveMode, int SendMode, const char* Addressee,
                                                int ChannelId, const char* Caption) {
  ORVEK_TRY {
    const std::string Name = Addressee != nullptr ? Addressee : "";
    for (const TTab& Tab : Tabs)
      if (Tab.ReceiveMode == ReceiveMode && Tab.ChannelId == ChannelId && Tab.Addressee == Name) {
        select(Tab.Buffer);
        return Tab.Buffer;
      }
    CTextBuffer* Buffer = SelectConsoleBuffer(ReceiveMode, Addressee, ChannelId);
    if (Buffer == nullptr) Buffer = OpenChannelBuffer(ReceiveMode, SendMode, Addressee, ChannelId);
    Tabs.push_back({Buffer, Caption != nullptr ? Caption : "", ReceiveMode, Name, ChannelId});
    Current = static_cast<int>(Tabs.size()) - 1;
    ConsoleChanged = true;
    return Buffer;
  }
  ORVEK_CATCH2(ReceiveMode, ChannelId)
}

void CConsoleWindow::showNPCTab() {
  for (const TTab& Tab : Tabs)
    if (Tab.Caption == NPC_CHANNEL_CAPTION) select(Tab.Buffer);
}

void CConsoleWindow::showServerLogTab() { select(GetServerMessagesTextBuffer()); }

void CConsoleWindow::showDefaultTab() { select(DefaultTextBuffer); }
