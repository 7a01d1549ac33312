/*
 * Shows the boxes of the login phase: a plain waiting text, the login queue with its countdown,
 * and a download's progress. They are driven from two sides. Timer ticks and buttons come in
 * through handleEvent, while draw polls shared state, the GUI message queue or PatchProgress, and
 * ends the box once that has moved on. Ending a box means setting the action state to none; what
 * should follow it is posted as messages.
 */
#include "dialogs/DialogsWait.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "gui/ActionState.h"
#include "protocol/Connection.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Utils.h"

// A null Text becomes an empty one. No timer runs until setCountdown is called.
CWaitDialog::CWaitDialog(const char* Text, bool _CloseOnMessage, bool _ClearQueueOnAbort)
    : CGUITextRectangle(SkinProperties.MessageText, Text != nullptr ? Text : "", 0, 0),
      CloseOnMessage(_CloseOnMessage),
      ClearQueueOnAbort(_ClearQueueOnAbort) {}

CWaitDialog::~CWaitDialog() = default;

void CWaitDialog::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUITextRectangle::draw(Surface, X, Y);
    // Make way for the next dialog; the queue is kept.
    if (CloseOnMessage && !GUIMessageQueue.IsEmpty()) handleEvent(29);
  }
  ORVEK_CATCH2(X, Y)
}

void CWaitDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 31) {
      // A tick with time left changes nothing. Once the timer has finished, or if there is none,
      // the tick falls through and ends the box.
      if (Countdown != nullptr && !Countdown->isFinished()) return;
    } else if (EventID == 29 && ClearQueueOnAbort) {
      GUIMessageQueue.ClearMessages();
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

void CWaitDialog::setCountdown(int Tenths, CGUIComponent* Target, int EventID) {
  ORVEK_TRY {
    Countdown.reset();
    Countdown = std::make_unique<CObjectTimer>(Tenths, Target, EventID);
  }
  ORVEK_CATCH2(Tenths, EventID)
}

std::string LoginQueueCountdownText(int Tenths) {
  int Number;
  const char* Unit;
  // 600 tenths still read "60 seconds", while 601 give 601 / 600 + 1 = "2 minutes".
  if (Tenths <= 600) {
    Number = Tenths / 10;
    Unit = Number < 2 ? "second" : "seconds";
  } else {
    Number = Tenths / 600 + 1;
    Unit = Number < 2 ? "minute" : "minutes";
  }
  char Text[512];
  FormatText(Text, sizeof Text, "Trying to reconnect in %d %s.", Number, Unit);
  return Text;
}

// The countdown text is written before layout measures it, and layout needs all three children to
// exist. 30 seconds become 300 tenths, the unit of the timer and of the progress bar.
CLoginQueueWaitDialog::CLoginQueueWaitDialog(const TLoginWaitData& Record)
    : Kind(Record.Kind), TotalTenths(int{Record.Seconds} * 10) {
  ORVEK_TRY {
    const TTextStyle& Style = SkinProperties.MessageText;
    FormatText(CountdownText, sizeof CountdownText, "%s", LoginQueueCountdownText(TotalTenths + 10).c_str());
    Text = new CGUIWrappingTextRectangle(Record.Text.c_str(), Style, MESSAGE_TEXT_WIDTH, MESSAGE_TEXT_HEIGHT);
    addChildLast(Text);
    Progress = new CGUIProgressbar;
    addChildLast(Progress);
    CountdownLabel = new CGUITextRectangle(Style, CountdownText, 0, 0);
    addChildLast(CountdownLabel);
    layout(Text->getHeight());
    Progress->setMaximum(std::max(TotalTenths, 1));
    Progress->setCurrent(0);
    // A wait of 0 seconds from the server runs out at the next tick; a timer
    // of 0 tenths would never fire and the box would wait for ever.
    Countdown = std::make_unique<CObjectTimer>(std::max(TotalTenths, 1), this, 31);
  }
  ORVEK_CATCH1(Record.Kind)
}

CLoginQueueWaitDialog::~CLoginQueueWaitDialog() = default;

void CLoginQueueWaitDialog::layout(int TextHeight) {
  const int Font = CountdownLabel->TextStyle.FontNumber;
  // The width of four more digits is kept free because ticks change the countdown text without
  // calling layout again.
  const int Width = std::max(
      {Progress->getMinimumWidth(), Text->getWidth(), GetTextWidth(Font, CountdownText) + GetTextWidth(Font, "8888")});
  const int Spacing = SkinProperties.WaitDialog.ProgressBarSpacing;
  // With a text 42 high, a spacing of 4 and a bar 11 high, the bar starts at 46 and the countdown
  // at 46 + 11 + 4 = 61.
  const int BarTop = TextHeight + Spacing;
  const int BarHeight = Progress->getMinimumHeight();
  const int CountdownTop = BarTop + BarHeight + Spacing;
  setSize(Width, CountdownTop + CountdownLabel->getHeight());
  Text->setPosition(0, 0);
  Text->setSize(Width, TextHeight);
  Progress->setPosition(0, BarTop);
  Progress->setSize(Width, BarHeight);
  CountdownLabel->setPosition(0, CountdownTop);
  CountdownLabel->setSize(Width, CountdownLabel->getHeight());
}

// Only the text gives way; bar and countdown keep their heights. A box 200 high with a text of 120
// and a maximum of 150 asks the text for 120 - 50 = 70. The layout then uses the height the text
// really took, which may differ.
void CLoginQueueWaitDialog::fitToHeight(int MaximumHeight) {
  ORVEK_TRY {
    Text->fitToHeight(Text->getHeight() - (Height - MaximumHeight));
    layout(Text->getHeight());
  }
  ORVEK_CATCH1(MaximumHeight)
}

// Only the state is set and the queue is left alone, so the message that ends the box is still
// there to be handled.
void CLoginQueueWaitDialog::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIComposite::draw(Surface, X, Y);
    if (!GUIMessageQueue.IsEmpty()) SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH2(X, Y)
}

void CLoginQueueWaitDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == 31) {
      if (Countdown != nullptr && !Countdown->isFinished()) {
        // Milliseconds become tenths, and the bar shows the time gone. Of 300 tenths with 12000 ms
        // left, 120 remain and the bar stands at 180.
        const int Remaining = Countdown->RemainingMs / 100;
        Progress->setCurrent(TotalTenths - Remaining);
        // The 10 extra tenths round the display up: 120 left read "13 seconds", and the last
        // second reads "1 second" and not 0.
        FormatText(CountdownText, sizeof CountdownText, "%s", LoginQueueCountdownText(Remaining + 10).c_str());
        CountdownLabel->setText(CountdownText, false);
        return;
      }
      // Run out: the reconnect; the next drawing ends the box.
      if (Posted) return;
      // Ticks can still arrive before the box is drawn again; without this flag each would post
      // the reconnect anew.
      Posted = true;
      if (Kind == TLoginWaitData::RECONNECT_GAME) {
        GUIMessageQueue.PushMessage({MSG_CONNECT_GAME_SERVER, 0, 0});
        GUIMessageQueue.PushMessage({MSG_CONNECTING_GAME, 0, 0});
      } else {
        GUIMessageQueue.PushMessage({MSG_CONNECT_LOGIN_SERVER, 0, 0});
        GUIMessageQueue.PushMessage({MSG_CONNECTING_LOGIN, 0, 0});
      }
      return;
    }
    if (EventID == 29) {
      // An abort starts the count of attempts afresh. Only the game kind queues messages to go on
      // with; for the other kind the box just ends.
      ReconnectAttempts = 0;
      if (Kind == TLoginWaitData::RECONNECT_GAME) {
        GUIMessageQueue.PushMessage({MSG_WAIT_CHARACTER_LIST, 20, 0});
        GUIMessageQueue.PushMessage({MSG_SELECT_CHARACTER_DIALOG, 300, 0});
      }
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

std::string DownloadText(int FileNumber) {
  static const char* const TEXTS[] = {
      "Downloading new program version", "Downloading new patcher",         "Downloading new error dialog",
      "Downloading new object data",     "Downloading new object graphics", "Downloading new pictures",
  };
  // Any number outside the table, negative ones included, is named by its file path.
  if (FileNumber >= 0 && FileNumber < 6) return TEXTS[FileNumber];
  char Text[251];
  FormatText(Text, sizeof Text, "Downloading %s", GetFilePath(FileNumber, false));
  return Text;
}

CDownloadDialog::CDownloadDialog(int FileNumber) {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.DownloadDialog.Size;
    setSize(Size.width, Size.height);
    const std::string Caption = DownloadText(FileNumber);
    Text = new CGUITextRectangle(SkinProperties.MessageText, Caption.c_str(), false, 0, 0, Size.width, 14);
    addChildLast(Text);
    setChildGeometry(Text, 0, 0, 0, 14);
    Progress = new CGUIProgressbar;
    addChildLast(Progress);
    setChildGeometry(Progress, 0, 18, 0, 11);
    Progress->setMaximum(100);
    Progress->setCurrent(0);
  }
  ORVEK_CATCH1(FileNumber)
}

void CDownloadDialog::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const int Value = PatchProgress;
    if (Value == -1) {
      // -1 ends the box, though it is still drawn once below.
      SetActionState(ACTIONSTATE_NONE);
    } else if (Value != ShownProgress) {
      // The bar has a maximum of 100, so a progress of 130 is shown as 100.
      ShownProgress = std::clamp(Value, 0, 100);
      Progress->setCurrent(ShownProgress);
    }
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

// The download is cancelled whatever the connection state, but the connection and the queue are
// touched only while not offline. Emptying the queue keeps messages waiting there from opening
// something after the box has gone.
void CDownloadDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID != 2) return;
    // Going offline: the patch buffer, the connection and the queue go.
    CancelPatchDownload();
    if (ConnectionState != OFFLINE) {
      SetConnectionState(OFFLINE);
      Disconnect(false);
      GUIMessageQueue.ClearMessages();
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}
