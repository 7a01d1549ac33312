// Test support of the GUI tests: leaves and composites that log the events
// they get ("name:slot(x,y,extra)") into one shared journal, and answer as
// told.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/GraphicsFixture.h"
#include "gui/ActionState.h"
#include "gui/DialogElements.h"
#include "gui/GUI.h"
#include "platform/window/Clipboard.h"
#include "protocol/MessageQueue.h"
#include "shell/GameControl.h"
#include "shell/MainWindow.h"
#include "support/SysInc.h"

struct TJournal {
  std::vector<std::string> Lines;
  void add(const std::string& Name, const char* Slot, int X, int Y, int Extra = 0) {
    Lines.push_back(Name + ":" + Slot + "(" + std::to_string(X) + "," + std::to_string(Y) + "," +
                    std::to_string(Extra) + ")");
  }
  // The event numbers that Name got, in order.
  std::vector<int> eventsOf(const std::string& Name) const {
    const std::string Head = Name + ":event(";
    std::vector<int> Events;
    for (const std::string& Line : Lines)
      if (Line.rfind(Head, 0) == 0) Events.push_back(std::stoi(Line.substr(Head.size())));
    return Events;
  }
};

// A leaf that takes (or refuses) the mouse and logs every slot.
class CProbeElement : public CGUIElement {
 public:
  CProbeElement(TJournal& Journal, std::string Name, int X, int Y, int W, int H, bool Takes = true)
      : Journal(Journal), Name(std::move(Name)), Takes(Takes) {
    setPosition(X, Y);
    setSize(W, H);
  }
  ~CProbeElement() override {
    if (Destroyed != nullptr) *Destroyed = true;
  }

  bool handleMouseMove(int X, int Y) override { return log("move", X, Y, 0); }
  bool handleLeftButtonDown(int X, int Y, int M) override { return log("down", X, Y, M); }
  bool handleLeftButtonUp(int X, int Y, int M) override { return log("up", X, Y, M); }
  bool handleRightButtonUp(int X, int Y, int M) override { return log("right", X, Y, M); }
  bool handleMouseAction(int X, int Y, int A) override { return log("action", X, Y, A); }
  void handleMouseIdle(int X, int Y) override { log("idle", X, Y, 0); }
  void handleEvent(int EventID) override {
    Journal.add(Name, "event", EventID, 0);
    if (OnEvent) OnEvent(EventID);
  }
  void handleParentMoved() override { Journal.add(Name, "moved", OffsetX, OffsetY); }

  TJournal& Journal;
  std::string Name;
  bool Takes;
  bool* Destroyed = nullptr;
  // Runs inside the slot, after the journal line.
  std::function<void()> OnSlot;
  std::function<void(int)> OnEvent;

 private:
  bool log(const char* Slot, int X, int Y, int Extra) {
    Journal.add(Name, Slot, X, Y, Extra);
    if (OnSlot) OnSlot();
    return Takes;
  }
};

// A composite with a name; its own reactions are the composite's routing.
class CProbeComposite : public CGUIComposite {
 public:
  CProbeComposite(int X, int Y, int W, int H) {
    setPosition(X, Y);
    setSize(W, H);
  }
  ~CProbeComposite() override {
    if (Destroyed != nullptr) *Destroyed = true;
  }
  int getMinimumWidth() override { return MinimumWidth; }
  int getMinimumHeight() override { return MinimumHeight; }
  void setSize(int W, int H) override {
    ++VirtualSizeCalls;
    CGUIComposite::setSize(W, H);
  }

  int MinimumWidth = 0;
  int MinimumHeight = 0;
  int VirtualSizeCalls = 0;
  bool* Destroyed = nullptr;
};

// The children of a composite in list order, by their names ("?" for a
// component that is not a probe element).
inline std::vector<std::string> ChildNames(CGUIComposite& Composite) {
  std::vector<std::string> Names;
  for (CGUIComponent* Child = Composite.getFirstChild(); Child != nullptr; Child = Child->getNext())
    if (auto* Probe = dynamic_cast<CProbeElement*>(Child))
      Names.push_back(Probe->Name);
    else
      Names.push_back("?");
  return Names;
}

// The message of the error that Call throws, or "" when it throws none.
template <typename F>
std::string ErrorOf(F&& Call) {
  try {
    Call();
  } catch (const TMyException& Error) {
    return Error.getErrorMessage();
  }
  return "";
}

// The GUI over the recording surface: the standard picture file's fonts and
// skins loaded and the look record filled; the tooltip and the main
// window's size are put back afterwards.
class LookFixture : public RecordingFixture {
 protected:
  void SetUp() override {
    RecordingFixture::SetUp();
    Load();
    InitGUILook();
  }
  void TearDown() override {
    InitGUILookRecords();
    SetTooltipText("");
    MainWindowWidth = MainWindowHeight = 0;
    GUIMessageQueue.ClearMessages();
    RecordingFixture::TearDown();
  }
};

// Whether Window (placed in the root's coordinates) and every text button in
// it lie inside a screen of Width x Height, so that the mouse can answer it;
// the failure names what sticks out.
inline ::testing::AssertionResult WhollyOnScreen(const CGUIComponent* Window, int Width, int Height) {
  std::string Out;
  const std::function<void(const CGUIComponent*, int, int)> Walk = [&](const CGUIComponent* C, int X, int Y) {
    X += C->OffsetX;
    Y += C->OffsetY;
    const bool Inside = X >= 0 && Y >= 0 && X + C->Width <= Width && Y + C->Height <= Height;
    if (!Inside && (C == Window || dynamic_cast<const CGUITextButton*>(C) != nullptr)) {
      const auto* Button = dynamic_cast<const CGUITextButton*>(C);
      Out += std::string(Button != nullptr ? "button \"" + std::string(Button->Text) + "\"" : "window") + " at " +
             std::to_string(X) + "," + std::to_string(Y) + " " + std::to_string(C->Width) + "x" +
             std::to_string(C->Height) + "; ";
    }
    if (const auto* Composite = dynamic_cast<const CGUIComposite*>(C))
      for (const CGUIComponent* Child = Composite->FirstChild; Child != nullptr; Child = Child->Next) Walk(Child, X, Y);
  };
  Walk(Window, 0, 0);
  if (Out.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "outside " << Width << "x" << Height << ": " << Out;
}

// The desktop's clipboard for a test: installed while it lives; the shared
// text buffer of the clipboard reads is freed after it.
class CFakeClipboard : public platform::window::ClipboardDevice {
 public:
  CFakeClipboard() : Previous(platform::window::SetClipboardDevice(this)) {}
  ~CFakeClipboard() override {
    platform::window::SetClipboardDevice(Previous);
    FreeClipboardBuffer();
  }
  std::optional<std::string> readUtf8() override { return Text; }
  bool writeUtf8(const std::string& NewText) override {
    Text = NewText;
    ++Writes;
    return true;
  }

  std::optional<std::string> Text = std::string();
  int Writes = 0;

 private:
  platform::window::ClipboardDevice* Previous;
};

// Edit fields over the look fixture: a fake clipboard, the timer ticks at
// 0 (the cursor's blink phase on).
class EditFixture : public LookFixture {
 protected:
  void SetUp() override {
    LookFixture::SetUp();
    TimerTicks = 0;
  }
  CFakeClipboard Clipboard;
};
