// The wait boxes of the login road: the "Connecting" and "Please wait"
// texts, which end on their countdown, on a queued message or on "Abort",
// and the server's login queue with its progress bar and the time left
// until the client tries again.
#pragma once

#include <memory>
#include <string>

#include "gui/DialogElements.h"

struct TLoginWaitData;

class CWaitDialog : public CGUITextRectangle {
 public:
  // CloseOnMessage: the box ends at its next drawing once a GUI message is
  // queued. ClearQueueOnAbort: "Abort" (event 29) empties the queue.
  CWaitDialog(const char* Text, bool CloseOnMessage, bool ClearQueueOnAbort);
  ~CWaitDialog() override;
  void draw(int Surface, int X, int Y) override;
  // 29 abort, 31 a countdown tick; any other event ends the box.
  void handleEvent(int EventID) override;
  // Replaces an earlier countdown: Tenths, then (Target, EventID) on every tick.
  virtual void setCountdown(int Tenths, CGUIComponent* Target, int EventID);

  std::unique_ptr<CObjectTimer> Countdown;
  bool CloseOnMessage;
  bool ClearQueueOnAbort;
};

// "Trying to reconnect in ..." for Tenths: seconds up to a minute, whole
// minutes (plus one) beyond.
std::string LoginQueueCountdownText(int Tenths);

class CLoginQueueWaitDialog : public CGUIComposite {
 public:
  explicit CLoginQueueWaitDialog(const TLoginWaitData& Record);
  ~CLoginQueueWaitDialog() override;
  // Then the box ends whenever a GUI message is queued.
  void draw(int Surface, int X, int Y) override;
  // 31 a tick (the reconnect is posted when the countdown has run out), 29
  // abort; any other event ends the box.
  void handleEvent(int EventID) override;
  // The server's text in full, or fewer of its lines (at least one) beside
  // a scroll bar where the box would be higher than MaximumHeight.
  void fitToHeight(int MaximumHeight) override;

  int Kind;
  int TotalTenths;
  char CountdownText[512] = {};
  std::unique_ptr<CObjectTimer> Countdown;
  // The server's text, wrapped as a message box's (long words too).
  CGUIWrappingTextRectangle* Text = nullptr;
  CGUIProgressbar* Progress = nullptr;
  CGUITextRectangle* CountdownLabel = nullptr;

 private:
  // The text, the bar and the countdown one under the other, as wide as
  // the widest of them.
  void layout(int TextHeight);
  bool Posted = false;
};

// The progress of a data file that the login server sends as a patch; it
// ends itself when the file is written or the download dropped, and
// "Abort" (event 2) ends the connection.
class CDownloadDialog : public CGUIComposite {
 public:
  explicit CDownloadDialog(int FileNumber);
  void draw(int Surface, int X, int Y) override;
  void handleEvent(int EventID) override;

  CGUITextRectangle* Text = nullptr;
  CGUIProgressbar* Progress = nullptr;
  int ShownProgress = 0;
};
// The download box's text for a program file number.
std::string DownloadText(int FileNumber);
