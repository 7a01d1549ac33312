/*
 * Runs the chat console as one composite: a strip of channel tabs, a text view on the current
 * tab's buffer, an input line and the buttons around them. Shortcuts, buttons and keys meet in
 * handleEvent and handleKey. A tab change takes two steps: selectTab on the strip, then
 * CONSOLE_EVENT_SHOW_TAB, which hands the view the new buffer and refreshes buttons and layout.
 * Enter sends the input line through sendInput, which starts from the shown buffer's talk mode and
 * addressee and lets parseInput override them. Layout is put off: ConsoleRelayout, ConsoleChanged
 * and the strip's Changed flag are consumed in draw.
 */
#include "chat/ConsoleWindow.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gui/ActionState.h"
#include "gui/Help.h"
#include "platform/sys/Clock.h"
#include "platform/window/Clipboard.h"
#include "protocol/AccountManager.h"
#include "protocol/Commands.h"
#include "protocol/Liveness.h"
#include "protocol/MessageQueue.h"
#include "support/Hotkeys.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/TimerTicks.h"
#include "support/Utils.h"
#include "world/CharacterName.h"
#include "world/Creatures.h"
#include "world/Inventory.h"
#include "world/Objects.h"
#include "world/Player.h"

namespace {

constexpr int INPUT_LENGTH = 255;
// Height of the cooldown bar and, through cooldownOffset, the distance by which the frame's top,
// the tab strip and the view move down while the bar exists.
constexpr int COOLDOWN_HEIGHT = 30;
// Timer ticks after construction during which openTab adds tabs without selecting them, so that a
// burst of channels opened at the start does not pull the view from tab to tab.
constexpr int QUIET_TICKS = 50;
// Type flag that splits object hotkeys in executeHotkey: without it the object is simply used,
// with it the use needs a target.
constexpr int USE_WITH_FLAG = 7;

// The seven shortcuts and their events.
constexpr struct {
  int Key;
  int Event;
} CONSOLE_SHORTCUTS[] = {
    {GUIKEY_CTRL | 'I', CONSOLE_EVENT_IGNORE_LIST},    {GUIKEY_CTRL | 'O', CONSOLE_EVENT_NEW_CHANNEL},
    {GUIKEY_CTRL | 'E', CONSOLE_EVENT_CLOSE_TAB},      {GUIKEY_CTRL | 'M', CONSOLE_EVENT_TOGGLE_SERVER_MESSAGES},
    {GUIKEY_CTRL | 'K', CONSOLE_EVENT_HOTKEY_OPTIONS}, {GUIKEY_CTRL | 'J', CONSOLE_EVENT_NEXT_PRESET},
    {GUIKEY_CTRL | 'D', CONSOLE_EVENT_DEFAULT_TAB},
};

// The console's frame: corners, edges, background.
enum : int {
  // Skin image numbers; updateDrawingList passes the same numbers to SkinWidth and SkinHeight, so
  // the frame follows the sizes of the images.
  FRAME_TOP_LEFT = 219,
  FRAME_TOP_RIGHT = 220,
  FRAME_BOTTOM_LEFT = 221,
  FRAME_BOTTOM_RIGHT = 222,
  FRAME_LEFT = 223,
  FRAME_RIGHT = 224,
  FRAME_TOP = 225,
  FRAME_BOTTOM = 226,
  FRAME_BACKGROUND = 227,
};

// Input line style while the shown buffer uses local talk: font 4, grey 224, left aligned. Other
// buffers take the channel style from the skin, see updateButtons.
constexpr TTextStyle LOCAL_TALK_STYLE{4, 224, 224, 224, LEFT_ALIGN};

// The volume button's three states: say, yell, whisper.
CGUIRotateButton::TState VolumeState(int Up, int Down, CGUIComponent* Console, int Event) {
  // Event is the volume that follows, not the one shown: the first state stands for say and fires
  // the yell event, the second fires whisper, the third leads back to say.
  CGUIRotateButton::TState State;
  State.ButtonUp = Up;
  State.ButtonDown = Down;
  State.Target = Console;
  State.EventID = Event;
  return State;
}

// True for tabs that are neither local chat nor the server log. These get the close and server
// messages buttons.
bool IsChannelTab(CTextBuffer* Buffer) { return !Buffer->isDefault() && !Buffer->isServerMessages(); }

// Local time in the fixed English calendar form "Www Mmm dd hh:mm:ss yyyy".
std::string CalendarTime() {
  // The names are spelled out here because strftime would take them from the current locale.
  static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t Now = static_cast<std::time_t>(platform::sys::WallClockSeconds());
  const std::tm* Local = std::localtime(&Now);
  // localtime gives null for a time it cannot convert; the placeholder has the same 24 characters
  // as a real stamp.
  if (Local == nullptr) return "??? ??? ?? ??:??:?? ????";
  char Text[64];
  // tm_wday counts from Sunday = 0, tm_mon from January = 0 and tm_year from 1900, so a tm_year of
  // 100 prints 2000. The day is padded with a blank, as in "Jan  5".
  FormatText(Text, sizeof Text, "%s %s %2d %02d:%02d:%02d %d", Days[Local->tm_wday % 7], Months[Local->tm_mon % 12],
             Local->tm_mday, Local->tm_hour, Local->tm_min, Local->tm_sec, Local->tm_year + 1900);
  return Text;
}

}  // namespace

// Makes the children without placing them; setSize does that once the window has a size.
// CloseChannelButton and ServerMessagesButton are created but not attached, since updateButtons
// adds them when a channel tab is shown. The arrow buttons send events 5 and 6 straight to the
// strip, not to this window. The nine drawing entries reserved here are the slots 0 to 8 that
// updateDrawingList fills.
CConsoleWindow::CConsoleWindow() {
  ORVEK_TRY {
    allocateDrawingList(9);
    History = std::make_unique<CTextBuffer>(TALK_NONE, CTextBuffer::TByteBound::OWN);
    if (Settings.CooldownBar) {
      // The bar is made here only if the setting is on at this moment; later changes of the
      // setting are picked up by syncCooldownBar.
      CooldownBarWindow = new CCooldownBarWindow;
      addChildFirst(CooldownBarWindow);
    }
    Input = new CGUIEdit(INPUT_LENGTH, false);
    addChildFirst(Input);
    TabWindow = new CConsoleTabWindow;
    addChildFirst(TabWindow);
    CurrentConsole = new CConsoleTextWindow;
    addChildFirst(CurrentConsole);
    const CGUIRotateButton::TState States[CGUIRotateButton::STATE_COUNT] = {
        VolumeState(239, 240, this, CONSOLE_EVENT_VOLUME_YELL),
        VolumeState(243, 244, this, CONSOLE_EVENT_VOLUME_WHISPER),
        VolumeState(241, 242, this, CONSOLE_EVENT_VOLUME_SAY)};
    VolumeButton = new CGUIRotateButton(0, 0, "Adjust volume", States);
    addChildFirst(VolumeButton);
    IgnoreButton = new CGUIButton(234, 236, "Ignore and unignore other players (Ctrl+I)", false, 0, 0, this,
                                  CONSOLE_EVENT_IGNORE_LIST);
    addChildFirst(IgnoreButton);
    NewChannelButton =
        new CGUIButton(237, 238, "Open new channel (Ctrl+O)", false, 0, 0, this, CONSOLE_EVENT_NEW_CHANNEL);
    addChildFirst(NewChannelButton);
    MoveRightButton = new CGUIButton(245, 246, "Move channels to the right", false, 0, 0, TabWindow, 5);
    addChildFirst(MoveRightButton);
    MoveLeftButton = new CGUIButton(249, 250, "Move channels to the left", false, 0, 0, TabWindow, 6);
    addChildFirst(MoveLeftButton);
    CloseChannelButton =
        new CGUIButton(230, 231, "Close this Channel (Ctrl+E)", false, 0, 0, this, CONSOLE_EVENT_CLOSE_TAB);
    ServerMessagesButton = new CGUICheckButton(0, 0, 232, 233, this, CONSOLE_EVENT_SERVER_MESSAGES,
                                               "Show server messages in this channel (Ctrl+M)",
                                               "Hide server messages in this channel (Ctrl+M)");
    for (const auto& Shortcut : CONSOLE_SHORTCUTS) RegisterShortcut(Shortcut.Key, this, Shortcut.Event);
    QuietUntilTick = TimerTicks + QUIET_TICKS;
  }
  ORVEK_CATCH0()
}

// Saves what must outlive the window, then frees what the composite does not own. An exception
// must not leave a destructor, hence the catch around the whole body.
CConsoleWindow::~CConsoleWindow() {
  try {
    // Has to run while the tabs still exist, because the channel list is read from them.
    TabWindow->saveOpenChannels();
    // A window that was never laid out has height 0 and must not overwrite the stored height.
    if (Height > 0) Settings.ConsoleHeight = Height;
    // These five buttons can be detached by updateButtons, and a detached button is not among the
    // children the composite deletes. One that is still attached must be left to the composite, or
    // it would be deleted twice.
    for (CGUIComponent* Button : std::initializer_list<CGUIComponent*>{
             VolumeButton, CloseChannelButton, ServerMessagesButton, MoveRightButton, MoveLeftButton})
      if (!isChildNow(Button)) delete Button;
    // The shortcuts were registered with this window as their target, so they must go before it
    // does.
    for (const auto& Shortcut : CONSOLE_SHORTCUTS) UnregisterShortcut(Shortcut.Key);
  } catch (...) {
    // The composite still deletes the children.
  }
}

// Tells whether a button is attached at the moment; null and a detached button both give false.
bool CConsoleWindow::isChildNow(CGUIComponent* Component) { return Component != nullptr && Component->Parent == this; }

// 30 with the cooldown bar, 0 without it. It tests the pointer rather than the setting, so the
// layout matches the children that really exist.
int CConsoleWindow::cooldownOffset() const { return CooldownBarWindow != nullptr ? COOLDOWN_HEIGHT : 0; }

int CConsoleWindow::getMinimumWidth() { return 0; }

int CConsoleWindow::getMinimumHeight() { return SkinProperties.ConsoleWindow.MinimumHeight; }

// Places the children that are attached now. updateButtons places a button it attaches later with
// its own copy of the coordinates (0 and -82 for the arrows, -64, -48, and 5, -20 for the volume
// button), so a change here must be repeated there. With a width or height of 0 the children keep
// their old places, and the next call with a real size arranges them.
void CConsoleWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIComposite::setSize(NewWidth, NewHeight);
    if (Width <= 0 || Height <= 0) return;  // nothing to place the children in
    const int Dy = cooldownOffset();
    if (CooldownBarWindow != nullptr) setChildGeometry(CooldownBarWindow, 0, 0, 0, COOLDOWN_HEIGHT);
    setChildGeometry(TabWindow, 18, Dy, -82, 18);
    setChildGeometry(Input, 23, -20, -4, 16);
    setChildGeometry(CurrentConsole, 4, 21 + Dy, -4, -22);
    if (isChildNow(VolumeButton)) setChildPosition(VolumeButton, 5, -20);
    setChildPosition(IgnoreButton, -16, Dy);
    setChildPosition(NewChannelButton, -32, Dy);
    if (isChildNow(CloseChannelButton)) setChildPosition(CloseChannelButton, -64, Dy);
    if (isChildNow(ServerMessagesButton)) setChildPosition(ServerMessagesButton, -48, Dy);
    if (isChildNow(MoveRightButton)) setChildPosition(MoveRightButton, 0, Dy);
    if (isChildNow(MoveLeftButton)) setChildPosition(MoveLeftButton, -82, Dy);
    updateDrawingList();
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

// Fills the nine slots: four corners, four edges and the background. The edges span what the
// corners leave, and whatever hangs from the top starts Dy lower and loses Dy in height, which
// keeps the frame below the cooldown bar. The background's source row follows OffsetY, wrapped
// into one tile. In C++ the remainder of a negative number is negative, hence the second step:
// with a tile of 96 and OffsetY -10, -10 + 96 gives row 86; OffsetY 100 gives row 4. A tile height
// of 0 skips the division.
void CConsoleWindow::updateDrawingList() {
  ORVEK_TRY {
    CGUIComposite::updateDrawingList();
    const int W = Width, H = Height, Dy = cooldownOffset();
    auto w = SkinWidth;
    auto h = SkinHeight;
    DrawingList[0] = TDrawingListEntry(FRAME_TOP_LEFT, 0, Dy);
    DrawingList[1] =
        TDrawingListEntry(FRAME_TOP, w(FRAME_TOP_LEFT), Dy, W - w(FRAME_TOP_LEFT) - w(FRAME_TOP_RIGHT), h(FRAME_TOP));
    DrawingList[2] = TDrawingListEntry(FRAME_TOP_RIGHT, W - w(FRAME_TOP_RIGHT), Dy);
    DrawingList[3] = TDrawingListEntry(FRAME_LEFT, 0, h(FRAME_TOP_LEFT) + Dy, w(FRAME_LEFT),
                                       H - h(FRAME_TOP_LEFT) - h(FRAME_BOTTOM_LEFT) - Dy);
    DrawingList[4] = TDrawingListEntry(FRAME_RIGHT, W - w(FRAME_RIGHT), h(FRAME_TOP_RIGHT) + Dy, w(FRAME_RIGHT),
                                       H - h(FRAME_BOTTOM_RIGHT) - h(FRAME_TOP_RIGHT) - Dy);
    DrawingList[5] = TDrawingListEntry(FRAME_BOTTOM_LEFT, 0, H - h(FRAME_BOTTOM_LEFT));
    DrawingList[6] = TDrawingListEntry(FRAME_BOTTOM, w(FRAME_BOTTOM_LEFT), H - h(FRAME_BOTTOM),
                                       W - w(FRAME_BOTTOM_RIGHT) - w(FRAME_BOTTOM_LEFT), h(FRAME_BOTTOM));
    DrawingList[7] = TDrawingListEntry(FRAME_BOTTOM_RIGHT, W - w(FRAME_BOTTOM_RIGHT), H - h(FRAME_BOTTOM_RIGHT));
    DrawingList[8] = TDrawingListEntry(FRAME_BACKGROUND, w(FRAME_LEFT), h(FRAME_TOP) + Dy,
                                       W - w(FRAME_LEFT) - w(FRAME_RIGHT), H - h(FRAME_TOP) - Dy - h(FRAME_BOTTOM));
    const int Tile = h(FRAME_BACKGROUND);
    DrawingList[8].srcy = Tile > 0 ? ((OffsetY % Tile) + Tile) % Tile : 0;
  }
  ORVEK_CATCH0()
}

// Called at the start of each draw, so a changed setting shows in the next frame. It returns at
// once while the bar's existence agrees with the setting.
void CConsoleWindow::syncCooldownBar() {
  ORVEK_TRY {
    if ((CooldownBarWindow != nullptr) == Settings.CooldownBar) return;
    if (CooldownBarWindow != nullptr) {
      deleteChild(CooldownBarWindow);
      // Must be null before setSize below, which reads this pointer both directly and through
      // cooldownOffset.
      CooldownBarWindow = nullptr;
    } else {
      CooldownBarWindow = new CCooldownBarWindow;
      addChildFirst(CooldownBarWindow);
    }
    setSize(Width, Height);
  }
  ORVEK_CATCH0()
}

// Brings the state up to date before painting: cooldown bar, re-wrapping, layout, ignore flash,
// buttons, arrow images. The order matters, since the relayout step raises the flag that the
// layout step consumes, and updateButtons decides whether the arrows exist before their images are
// chosen.
void CConsoleWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    syncCooldownBar();
    if (ConsoleRelayout) {
      ConsoleRelayout = false;
      // getTabs includes the tabs hidden at both sides, so a buffer that is out of sight is
      // wrapped anew too once it is shown.
      for (CConsoleTab* Tab : TabWindow->getTabs())
        if (Tab->TextBuffer != nullptr) Tab->TextBuffer->WrapValid = false;
      // Makes the block below do the layout in this same frame.
      ConsoleChanged = true;
    }
    if (ConsoleChanged) {
      // Cleared before the work, so a change reported during the layout stays set for the next
      // frame.
      ConsoleChanged = false;
      TabWindow->updateDrawingList();
      ORVEK_CHECK_TEXT(CurrentConsole != nullptr, "CurrentConsole!=NULL", "", 0, "", 0);
      // A console is given its standing tabs right after it is made; until
      // then it has no text to lay out.
      if (CurrentConsole->getTextBuffer() != nullptr) CurrentConsole->updateDrawingList();
      // Each layout pass gives the keyboard focus back to the input line.
      setInputActive(true);
    }
    const int64_t Now = GetElapsedMilliseconds();
    if (IgnoreFlashUntil != 0 && Now < IgnoreFlashUntil) {
      // Image 235 replaces 234 until the deadline passes; after that the deadline is zeroed, and 0
      // means no flash.
      IgnoreButton->setSkins(235, 236);
    } else {
      IgnoreFlashUntil = 0;
      IgnoreButton->setSkins(234, 236);
    }
    bool Update = TabWindow->Changed && getCurrentTextBuffer() != nullptr;
    TabWindow->Changed = false;
    if (TabWindow->CurrentTab != nullptr && TabWindow->CurrentTab->TextBuffer->fetchJoinedChanged()) Update = true;
    if (Update) updateButtons();
    if (isChildNow(MoveRightButton)) {
      // The strip ORs into these two, so they have to start as false.
      bool Unread = false, Flashing = false;
      // The button that moves the tabs right uncovers those hidden on the left, so it shows their
      // state.
      TabWindow->hasAttentionLeft(Unread, Flashing);
      // Unread is decisive: flashing without unread keeps the plain images 245 and 246. Unread
      // gives 247, unread and flashing 248, the same image whether pressed or not.
      if (!Unread)
        MoveRightButton->setSkins(245, 246);
      else if (Flashing)
        MoveRightButton->setSkins(248, 248);
      else
        MoveRightButton->setSkins(247, 247);
    }
    if (isChildNow(MoveLeftButton)) {
      bool Unread = false, Flashing = false;
      // Mirror of the block above: moving the tabs left uncovers those hidden on the right.
      TabWindow->hasAttentionRight(Unread, Flashing);
      if (!Unread)
        MoveLeftButton->setSkins(249, 250);
      else if (Flashing)
        MoveLeftButton->setSkins(252, 252);
      else
        MoveLeftButton->setSkins(251, 251);
    }
    CGUIComposite::draw(Surface, X, Y);
  }
  ORVEK_CATCH1(Surface)
}

// Fits the buttons to the shown buffer, which must not be null. The volume, close and server
// messages buttons are first taken off, then those this buffer wants are put back: close and
// server messages for a channel, volume for local talk. An arrow is attached while the hidden list
// on its side holds a tab.
void CConsoleWindow::updateButtons() {
  ORVEK_TRY {
    CTextBuffer* Buffer = getCurrentTextBuffer();
    ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer!=NULL", "", 0, "", 0);
    const int Dy = cooldownOffset();
    for (CGUIComponent* Button :
         std::initializer_list<CGUIComponent*>{VolumeButton, CloseChannelButton, ServerMessagesButton})
      if (isChildNow(Button)) removeChild(Button);
    auto Keep = [&](CGUIComponent* Button, bool Wanted, int X, int Y) {
      if (isChildNow(Button) && !Wanted) removeChild(Button);
      if (!isChildNow(Button) && Wanted) {
        addChildFirst(Button);
        // Without a size there is nothing to place the button against; the next setSize does it,
        // as the button is attached by then.
        if (Width > 0 && Height > 0) setChildPosition(Button, X, Y);
      }
    };
    Keep(MoveRightButton, TabWindow->LeftTabs->getFirstChild() != nullptr, 0, Dy);
    Keep(MoveLeftButton, TabWindow->RightTabs->getFirstChild() != nullptr, -82, Dy);
    if (IsChannelTab(Buffer)) {
      Keep(CloseChannelButton, true, -64, Dy);
      Keep(ServerMessagesButton, true, -48, Dy);
      // One button serves the tabs in turn, so its check mark is loaded from the buffer on each
      // refresh.
      ServerMessagesButton->Checked = Buffer->ShowServerMessages;
    }
    const TTextStyle& Style =
        Buffer->usesLocalTalk() ? LOCAL_TALK_STYLE : SkinProperties.ConsoleTextWindow.ChannelInputStyle;
    if (Buffer->usesLocalTalk()) Keep(VolumeButton, true, 5, -20);
    Input->setTextStyle(Style.FontNumber, Style.Red, Style.Green, Style.Blue, Style.Alignment);
  }
  ORVEK_CATCH0()
}

// The buffer in the view, which can differ from that of the strip's CurrentTab between selectTab
// and showCurrentTab. It is null until the first tab is shown.
CTextBuffer* CConsoleWindow::getCurrentTextBuffer() { return CurrentConsole->getTextBuffer(); }

// Second half of a tab change: moves the strip's current tab into the view, scrolled to its end.
// The buttons follow the view's buffer, so they are updated after it is set. The last layout is
// needed because setSize has placed the view again.
void CConsoleWindow::showCurrentTab() {
  ORVEK_TRY {
    if (TabWindow->CurrentTab == nullptr) return;
    CurrentConsole->TextWindow->setTextBuffer(TabWindow->CurrentTab->TextBuffer);
    CurrentConsole->ScrollToEnd = true;
    CurrentConsole->updateDrawingList();
    updateButtons();
    setSize(Width, Height);
    CurrentConsole->updateDrawingList();
  }
  ORVEK_CATCH0()
}

// Adds the standing tab at the front of the row and shows it at once, without regard to the quiet
// period. DefaultTab must be set before a channel tab can be closed: closeCurrentTab checks for it
// and refuses to close this tab. A null buffer adds nothing.
void CConsoleWindow::addLocalChatTab(CTextBuffer* Buffer) {
  ORVEK_TRY {
    if (Buffer == nullptr) return;
    DefaultTab = new CConsoleTab("Local Chat", Buffer, this, CONSOLE_EVENT_SHOW_TAB);
    TabWindow->addChildFirst(DefaultTab);
    TabWindow->selectTab(DefaultTab);
    handleEvent(CONSOLE_EVENT_SHOW_TAB);
  }
  ORVEK_CATCH0()
}

// Works like addLocalChatTab. It also inserts at the front, so whichever of the two is added last
// stands leftmost and is the one shown.
void CConsoleWindow::addServerLogTab(CTextBuffer* Buffer) {
  ORVEK_TRY {
    if (Buffer == nullptr) return;
    ServerLogTab = new CConsoleTab("Server Log", Buffer, this, CONSOLE_EVENT_SHOW_TAB);
    TabWindow->addChildFirst(ServerLogTab);
    TabWindow->selectTab(ServerLogTab);
    handleEvent(CONSOLE_EVENT_SHOW_TAB);
  }
  ORVEK_CATCH0()
}

// Keeps one tab per buffer: a buffer that already has a tab is joined again and its tab renamed,
// while a new one goes to the end of the strip. A null caption becomes an empty one for a new tab
// and leaves an existing caption as it is.
void CConsoleWindow::openTab(CTextBuffer* Buffer, const char* Caption) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(TabWindow != nullptr, "TabWindow!=NULL", "", 0, "", 0);
    CConsoleTab* Tab = TabWindow->findTab(Buffer);
    if (Tab == nullptr) {
      Tab = new CConsoleTab(Caption != nullptr ? Caption : "", Buffer, this, CONSOLE_EVENT_SHOW_TAB);
      TabWindow->addChildLast(Tab);
    } else {
      Tab->setCaption(Caption);
    }
    CConsoleTab* Previous = TabWindow->CurrentTab;
    Buffer->setJoined(true);
    if (QuietUntilTick <= TimerTicks) {
      // Past the quiet period the tab comes to the front. For a console made at tick 1000, a tab
      // opened at 1049 stays in the background and one opened at 1050 is shown.
      selectAndShow(Tab);
    } else if (Previous != nullptr && Previous != Tab) {
      Tab->setActive(false);
    }
  }
  ORVEK_CATCH0()
}

// When OpenChannelBuffer returns null, the buffer is looked up by mode, addressee and id instead;
// having neither is an error. The buffer is returned so that the caller can write into it.
CTextBuffer* CConsoleWindow::openPrivateChannel(int RecvMode, int SendMode, const char* Addressee, int ChannelID,
                                                const char* Caption) {
  ORVEK_TRY {
    CTextBuffer* Buffer = OpenChannelBuffer(RecvMode, SendMode, Addressee, ChannelID);
    if (Buffer == nullptr) Buffer = SelectConsoleBuffer(RecvMode, Addressee, ChannelID);
    ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer!=NULL", "", 0, "", 0);
    openTab(Buffer, Caption);
    return Buffer;
  }
  ORVEK_CATCH("RecvMode", RecvMode, "SendMode", SendMode)
}

// Opens the tab first and then, if participants are known, writes them into the buffer as a
// channel line without a speaker, for example "Channel participants: A, B, C."
CTextBuffer* CConsoleWindow::openChannel(const TChannelData* pChannelData) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(pChannelData != nullptr, "pChannelData != NULL", "", 0, "", 0);
    openTab(pChannelData->m_TextBuffer, pChannelData->m_ChannelName.c_str());
    if (!pChannelData->m_Participants.empty()) {
      // The line keeps what a talk line holds; the names beyond are not
      // written out at all.
      std::string Text = "Channel participants: ";
      const size_t Names = pChannelData->m_Participants.size();
      // The length is tested before a name is added, so the text built here can pass the limit by
      // one last name; a name counts for at most 30 characters.
      for (size_t i = 0; i < Names && Text.size() <= TALK_TEXT_LENGTH; ++i) {
        if (i > 0) Text += ", ";
        Text += pChannelData->m_Participants[i].substr(0, 30);
      }
      Text += ".";
      AppendToTextBuffer(pChannelData->m_TextBuffer, 0, Text.c_str(), TALK_CHANNEL_MESSAGE, nullptr, 0);
    }
    return pChannelData->m_TextBuffer;
  }
  ORVEK_CATCH0()
}

// Does nothing when the buffer is null or has no tab, so the show methods below can be called at
// any time.
void CConsoleWindow::selectTabOf(CTextBuffer* Buffer) {
  if (Buffer == nullptr) return;
  if (CConsoleTab* Tab = TabWindow->findTab(Buffer)) selectAndShow(Tab);
}

// The shortcut needs three things: the tab is current, it stands in the visible row, and the view
// already holds its buffer. A tab in a hidden list has another parent and takes the full path,
// which brings it into the row.
void CConsoleWindow::selectAndShow(CConsoleTab* Tab) {
  ORVEK_TRY {
    // The tab shown already: only the view goes to the end of the text, at
    // the next layout pass. However many times a frame's messages show it,
    // that costs nothing more.
    if (Tab == TabWindow->CurrentTab && Tab->Parent == TabWindow && getCurrentTextBuffer() == Tab->TextBuffer) {
      CurrentConsole->ScrollToEnd = true;
      ConsoleChanged = true;
      return;
    }
    TabWindow->selectTab(Tab);
    handleEvent(CONSOLE_EVENT_SHOW_TAB);
  }
  ORVEK_CATCH0()
}

void CConsoleWindow::showNPCTab() { selectTabOf(SelectConsoleBuffer(TALK_FROM_NPC, nullptr, NPC_CHANNEL_ID)); }

void CConsoleWindow::showDefaultTab() { selectTabOf(DefaultTextBuffer); }

void CConsoleWindow::showServerLogTab() { selectTabOf(ServerMessagesTextBuffer); }

// Closes the current tab unless it is one of the two standing tabs. The successor is picked before
// the removal, while the tab still has neighbours: the next one, else the previous one, else the
// first tab of the row. With A, B, C in the row, closing B shows C and closing C shows B. The tab
// is taken off the strip before it is deleted, and its destructor leaves the channel on the
// server.
void CConsoleWindow::closeCurrentTab() {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(TabWindow != nullptr, "TabWindow!=NULL", "", 0, "", 0);
    CConsoleTab* Tab = TabWindow->CurrentTab;
    if (Tab == nullptr || Tab == DefaultTab || Tab == ServerLogTab) return;
    ORVEK_CHECK_TEXT(DefaultTab != nullptr, "DefaultTab!=NULL", "", 0, "", 0);
    CGUIComponent* NewTab = Tab->getNext() != nullptr ? Tab->getNext() : Tab->getPrevious();
    Tab->TextBuffer->setClosed(true);
    TabWindow->removeChild(Tab);
    if (NewTab == nullptr) NewTab = TabWindow->getFirstChild();
    ORVEK_CHECK_TEXT(NewTab != nullptr, "NewTab!=NULL", "", 0, "", 0);
    TabWindow->selectTab(static_cast<CConsoleTab*>(NewTab));
    // The view lets go of the buffer before the tab closes it.
    CurrentConsole->TextWindow->setTextBuffer(static_cast<CConsoleTab*>(NewTab)->TextBuffer);
    DeleteComponent(Tab);
    handleEvent(CONSOLE_EVENT_SHOW_TAB);
  }
  ORVEK_CATCH0()
}

// Valid for channel tabs only; the local chat and the server log fail the checks. The answer comes
// from the button, which updateButtons loads from the buffer.
bool CConsoleWindow::areServerMessagesShown() {
  ORVEK_TRY {
    CTextBuffer* Buffer = getCurrentTextBuffer();
    ORVEK_CHECK_TEXT(Buffer != nullptr, "CurrentConsole->getTextBuffer()!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(!Buffer->isDefault(), "CurrentConsole->getTextBuffer()->isDefault()==false", "", 0, "", 0);
    ORVEK_CHECK_TEXT(!Buffer->isServerMessages(), "CurrentConsole->getTextBuffer()->isServerMessages()==false", "", 0,
                     "", 0);
    return ServerMessagesButton->Checked;
  }
  ORVEK_CATCH0()
}

// The first call is made for its checks, its result is dropped. The button is then set to Show,
// and the event copies it into the buffer just as a click would.
void CConsoleWindow::toggleServerMessages(bool Show) {
  ORVEK_TRY {
    areServerMessagesShown();
    ServerMessagesButton->Checked = Show;
    handleEvent(CONSOLE_EVENT_SERVER_MESSAGES);
  }
  ORVEK_CATCH0()
}

// Taking the focus away is skipped while a popup menu is open, so the input line keeps it behind
// the menu.
void CConsoleWindow::setInputActive(bool Active) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Input != nullptr, "Input!=NULL", "", 0, "", 0);
    if (Active)
      Input->setFocus(true);
    else if (GetActionState() != ACTIONSTATE_POPUP_MENU)
      Input->setFocus(false);
  }
  ORVEK_CATCH("Active?1:0", Active ? 1 : 0, "", 0)
}

// Drops the selections of both the view and the input before the children see the press, so that a
// click leaves at most the selection it starts itself.
bool CConsoleWindow::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    CurrentConsole->TextWindow->clearSelection();
    Input->SelectionLength = 0;
    return CGUIComposite::handleLeftButtonDown(X, Y, Modifiers);
  }
  ORVEK_CATCH("x", X, "y", Y)
}

// The children are asked first; where none of them answers, the console's own help page is set,
// anchored to the whole window.
bool CConsoleWindow::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    if (CGUIComposite::handleHelpRequest(X, Y)) return true;
    SetHelpContext(HELP_CONSOLE);
    HelpAnchor.width = Width;
    HelpAnchor.height = Height;
    return true;
  }
  ORVEK_CATCH("x", X, "y", Y)
}

// Steps to the neighbouring tab and wraps around at the ends. With B and C in the row, A hidden on
// the left and D on the right, going forward from C scrolls D in and selects it; from D the strip
// is scrolled back to the start and A is selected.
void CConsoleWindow::selectNextTab(bool Forward) {
  CConsoleTab* Tab = TabWindow->CurrentTab;
  if (Tab == nullptr) return;
  auto Neighbour = [&]() -> CGUIComponent* { return Forward ? Tab->getNext() : Tab->getPrevious(); };
  // At the row's edge the strip is first scrolled by one, which may bring a hidden neighbour into
  // the row.
  if (Tab->Parent == TabWindow && Neighbour() == nullptr) TabWindow->handleEvent(Forward ? 6 : 5);
  // Asked again because the scroll may have changed the row; a tab outside the row counts as
  // having no neighbour.
  CGUIComponent* Next = Tab->Parent == TabWindow ? Neighbour() : nullptr;
  if (Next != nullptr) {
    TabWindow->selectTab(static_cast<CConsoleTab*>(Next));
  } else {
    // Events 25 and 26 scroll all the way, so the row's first or last child is then the first or
    // last tab overall.
    TabWindow->handleEvent(Forward ? 25 : 26);
    CGUIComponent* End = Forward ? TabWindow->getFirstChild() : TabWindow->getLastChild();
    if (End != nullptr) TabWindow->selectTab(static_cast<CConsoleTab*>(End));
  }
  handleEvent(CONSOLE_EVENT_SHOW_TAB);
}

// Meeting point of the shortcuts, the buttons and this class's own calls. An unknown event throws,
// so a new button or shortcut needs its case here.
void CConsoleWindow::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case CONSOLE_EVENT_NEXT_PRESET: selectNextHotkeyPreset(); break;
      case CONSOLE_EVENT_SHOW_TAB: showCurrentTab(); break;
      case CONSOLE_EVENT_CLOSE_TAB:
        closeCurrentTab();
        showCurrentTab();
        break;
      case CONSOLE_EVENT_SERVER_MESSAGES:
        // The button is the source and the buffer the copy, so callers set Checked before they
        // fire this event.
        if (CTextBuffer* Buffer = getCurrentTextBuffer()) Buffer->ShowServerMessages = ServerMessagesButton->Checked;
        break;
      // The dialog is not opened here; a message is queued for the GUI, as for the hotkey options
      // below.
      case CONSOLE_EVENT_IGNORE_LIST: GUIMessageQueue.PushMessage({MSG_IGNORE_LIST_DIALOG, 0, 0}); break;
      case CONSOLE_EVENT_NEW_CHANNEL: SendRequestChannels(); break;
      // The volume is just stored; the next line sent as local talk uses it and resets it.
      case CONSOLE_EVENT_VOLUME_SAY: TalkVolume = TALK_SAY; break;
      case CONSOLE_EVENT_VOLUME_WHISPER: TalkVolume = TALK_WHISPER; break;
      case CONSOLE_EVENT_VOLUME_YELL: TalkVolume = TALK_YELL; break;
      case CONSOLE_EVENT_TOGGLE_SERVER_MESSAGES:
        // A click has already changed the button when its event arrives, the shortcut has not, so
        // it is flipped here first.
        ServerMessagesButton->Checked = !ServerMessagesButton->Checked;
        handleEvent(CONSOLE_EVENT_SERVER_MESSAGES);
        break;
      case CONSOLE_EVENT_DEFAULT_TAB:
        if (DefaultTab != nullptr) TabWindow->selectTab(DefaultTab);
        showCurrentTab();
        break;
      case CONSOLE_EVENT_NEXT_TAB: selectNextTab(true); break;
      case CONSOLE_EVENT_PREVIOUS_TAB: selectNextTab(false); break;
      case CONSOLE_EVENT_HOTKEY_OPTIONS: GUIMessageQueue.PushMessage({MSG_HOTKEY_OPTIONS_DIALOG, 0, 0}); break;
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    }
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Keys, the input history and talk commands.

void CConsoleWindow::handleKey(int Key) {
  // Order decides who gets a key: tab switching, select all, the clipboard keys for whichever part
  // holds a selection (the view before the input), then the input line, and last hotkeys and
  // history. Without a selection the clipboard keys go on to the input line like other keys.
  ORVEK_TRY {
    if (Key == 9) handleEvent(CONSOLE_EVENT_NEXT_TAB);
    if (Key == (GUIKEY_SHIFT | 9)) handleEvent(CONSOLE_EVENT_PREVIOUS_TAB);
    CGUITextWindow* View = CurrentConsole->TextWindow;
    CGUIComponent* Owner = View->hasSelection()    ? static_cast<CGUIComponent*>(View)
                           : Input->hasSelection() ? static_cast<CGUIComponent*>(Input)
                                                   : nullptr;
    if (Key == (GUIKEY_CTRL | 'a')) {
      // Both selections are dropped so that just one part ends up selected: the input line if it
      // has text, otherwise the view.
      View->clearSelection();
      Input->SelectionLength = 0;
      if (Input->getTextLength() > 0)
        Input->handleEvent(20);
      else
        View->handleEvent(20);
      return;
    }
    if (Owner != nullptr) {
      if (Key == (GUIKEY_CTRL | GUIKEY_INSERT) || Key == (GUIKEY_CTRL | 'c')) {
        Owner->handleEvent(16);
        return;
      }
      if (Key == (GUIKEY_SHIFT | GUIKEY_DELETE) || Key == (GUIKEY_CTRL | 'x')) {
        Owner->handleEvent(17);
        return;
      }
      if (Key == (GUIKEY_CTRL | GUIKEY_DELETE)) {
        Owner->handleEvent(19);
        return;
      }
    }
    ORVEK_CHECK_TEXT(getCurrentTextBuffer() != nullptr, "TextBuffer!=NULL", "", 0, "", 0);
    Input->handleKey(Key);
    if (Key == GUIKEY_ENTER) sendInput();
    const int Plain = Key & 0x1FF;
    if (In(Plain, GUIKEY_F1, GUIKEY_F12)) {
      // Key goes to GetHotkeyNumber with its modifier bits as they are, which works only while
      // both sets of constants agree.
      static_assert(HOTKEY_SHIFT_BIT == GUIKEY_SHIFT && HOTKEY_CTRL_BIT == GUIKEY_CTRL);
      // Plain has the modifiers masked off, so F1 gives 1 and F12 gives 12. SameKey tells
      // executeHotkey that the key is being held.
      executeHotkey(GetHotkeyNumber(Plain - GUIKEY_F1 + 1, Key), SameKey);
      return;
    }
    const int Lines = History->LineCount;
    if (Plain == GUIKEY_DOWN && HistoryPosition >= -1)
      --HistoryPosition;
    else if (Plain == GUIKEY_UP && HistoryPosition < Lines - 1)
      ++HistoryPosition;
    else
      return;
    if (HistoryPosition >= 0) {
      if (TTalkLine* Line = History->seekLine(Lines - HistoryPosition - 1)) Input->setText(Line->Text);
    } else {
      // Down from the newest line (0 to -1) just empties the input. Down on the fresh line reaches
      // -2, which stores what was typed; addToHistory sets the position back to -1.
      if (HistoryPosition == -2) addToHistory();
      Input->clear();
    }
  }
  ORVEK_CATCH1(Key)
}

// Empty text and a repeat of the newest entry are not stored; an older duplicate is, so a, b, a
// makes three entries. The position returns to the fresh line in each of these cases.
void CConsoleWindow::addToHistory() {
  ORVEK_TRY {
    const char* Text = Input->getText();
    ORVEK_CHECK_TEXT(Text != nullptr, "Text!=NULL", "", 0, "", 0);
    if (Text[0] != 0 && (History->last == nullptr || std::strcmp(History->last->Text, Text) != 0))
      History->appendLine(new TTalkLine(0, TALK_SAY, Text, 0));
    HistoryPosition = -1;
  }
  ORVEK_CATCH0()
}

// Button and TalkVolume must agree, so the button is stepped on to state 0, the one the
// constructor made for say.
void CConsoleWindow::resetVolume() {
  TalkVolume = TALK_SAY;
  while (VolumeButton->CurrentState != 0) VolumeButton->advanceState();
}

namespace {

// Whether the line holds the account's password anywhere.
bool HoldsPassword(const char* Line) {
  // strstr finds an empty string in every line, so without the test for an empty password each
  // line would be refused.
  const std::string Password = TAccountManager::getInstance().getPassword();
  return !Password.empty() && std::strstr(Line, Password.c_str()) != nullptr;
}

}  // namespace

// Splits the input line in place. TalkMode and Addressee come in with the buffer's defaults and
// keep them when there is no prefix; TalkText stays null when there is nothing to say. Both
// pointers may point into the input's own text, so they last only until that text changes. "*Bob*
// hi" gives Addressee "Bob", text "hi" and private mode; "#y hi" gives a yell.
void CConsoleWindow::parseInput(char*& TalkText, char*& Addressee, int& TalkMode, char& CommandChar) {
  ORVEK_TRY {
    TalkText = nullptr;
    CommandChar = 0;
    char* Line = Input->Text.get();
    // A line that holds the account's password anywhere, its prefix and
    // addressee included, is refused before it is taken apart.
    if (HoldsPassword(Line)) {
      // No text and no mode: sendInput then sends nothing and still clears the line.
      Addressee = nullptr;
      TalkMode = TALK_NONE;
      GUIMessageQueue.PushMessage({MSG_ACCOUNT_DATA_WARNING, 0, 0});
      return;
    }
    char* p = Line;
    while (*p != 0 && IsWhiteSpace(*p)) ++p;
    if (*p == 0) return;
    if (*p == '#') {
      ++p;
      // Just the first letter counts, in either case, and the rest of the word is skipped: "#yell
      // hi" equals "#y hi". An unknown letter keeps the mode, so "#q hi" says "hi" as usual.
      CommandChar = ToUpperLatin1(*p);
      while (*p != 0 && !IsWhiteSpace(*p)) ++p;
      switch (CommandChar) {
        case 'B': TalkMode = TALK_GAMEMASTER_BROADCAST; break;
        case 'C': TalkMode = TALK_GAMEMASTER_CHANNELCALL; break;
        // Invite and exclude are not talk. TALK_NONE keeps the text from being sent as such;
        // sendInput reads CommandChar instead.
        case 'I':
        case 'X': TalkMode = TALK_NONE; break;
        case 'S': TalkMode = TALK_SAY; break;
        case 'W': TalkMode = TALK_WHISPER; break;
        case 'Y': TalkMode = TALK_YELL; break;
        default: break;
      }
    } else if (*p == '*' || *p == '@') {
      const char Separator = *p;
      ++p;
      char* Name = p;
      char* Close = std::strchr(p, Separator);
      // Without the closing sign the line has no valid addressee. It returns with TalkText null,
      // so "*Bob hi" is not said aloud by mistake.
      if (Close == nullptr) {
        Addressee = nullptr;
        return;
      }
      *Close = 0;
      // An empty name, as in "** hi", is dropped in the same way.
      if (*Name == 0) {
        Addressee = nullptr;
        return;
      }
      // Points into the input line, where the closing sign has just been overwritten with the
      // terminating zero.
      Addressee = Name;
      p = Close + 1;
      CommandChar = Separator;
      TalkMode = Separator == '*' ? TALK_PRIVATE_MESSAGE : TALK_GAMEMASTER_MESSAGE;
    }
    while (*p != 0 && IsWhiteSpace(*p)) ++p;
    if (*p != 0) TalkText = p;
  }
  ORVEK_CATCH("(int) CommandChar", static_cast<int>(CommandChar), "(TalkText != 0)", TalkText != nullptr ? 1 : 0)
}

// Takes mode, channel and addressee from the shown buffer, lets the line's prefix override them,
// sends, and clears the input. The history gets the line before parsing, because parseInput cuts
// it up in place.
void CConsoleWindow::sendInput() {
  int TalkMode = TALK_NONE;
  int ChannelID = -1;
  ORVEK_TRY {
    CTextBuffer* Buffer = getCurrentTextBuffer();
    ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer!=NULL", "DebugHelper", 1, "", 0);
    char* Addressee = nullptr;
    if (!Buffer->usesLocalTalk() && Buffer->isJoined()) {
      TalkMode = Buffer->getSendMode();
      ChannelID = Buffer->getChannelID();
      // parseInput may point this elsewhere but does not write through it, so the buffer's name
      // stays untouched despite the cast.
      Addressee = const_cast<char*>(Buffer->getAddressee());
    } else {
      // Read before the reset: a chosen yell or whisper holds for one line and then falls back to
      // say.
      TalkMode = TalkVolume;
      resetVolume();
    }
    // The raw line goes into the history before it is parsed, unless it
    // holds the password: a refused line is kept nowhere.
    const bool Refused = HoldsPassword(Input->getText());
    if (Input->getTextLength() > 0 && !Refused) addToHistory();
    char* TalkText = nullptr;
    char CommandChar = 0;
    // Private talk names its addressee in a copy: the input line is cleared
    // before the prefix for the next line is written.
    parseInput(TalkText, Addressee, TalkMode, CommandChar);
    std::string Text = TalkText != nullptr ? TalkText : "";
    const std::string Name = Addressee != nullptr ? Addressee : "";
    const bool HasText = TalkText != nullptr;
    const bool HasAddressee = Addressee != nullptr;
    if ((ChannelID == -1 || ChannelID == NPC_CHANNEL_ID) && TalkMode == TALK_GAMEMASTER_CHANNELCALL) {
      // A channel call needs a chat channel, so with no channel or the NPC one the text is dropped
      // here. The later check on ChannelID is therefore not reached in this case.
      SetStatusMessage("This is not a chat channel.");
      Text.clear();
      TalkText = nullptr;
    }
    if (TalkText != nullptr && Text[0] != 0 && (CommandChar == 'I' || CommandChar == 'X')) {
      int Own = -1;
      // Invitations go to the player's own private channel whatever tab is shown; a player without
      // one sends nothing.
      if (FindOwnPrivateChannel(&Own)) {
        if (CommandChar == 'I')
          SendInviteToChannel(Text.c_str(), Own);
        else
          SendExcludeFromChannel(Text.c_str(), Own);
      }
    }
    if (TalkText != nullptr && HasText) {
      // Writes the player's own words into the console and returns the player's creature, which
      // has to exist.
      auto Echo = [&](int Mode, const char* To) {
        const TCreature* Player = GetCreature(GetPlayerID());
        ORVEK_CHECK_TEXT(Player != nullptr, "GetCreature(GetPlayerID())", "GetPlayerID()",
                         static_cast<int64_t>(GetPlayerID()), "", 0);
        EchoOwnTalk(Player->Name, GetPlayerLevel(), Text.c_str(), Mode, To, ChannelID);
        return Player;
      };
      switch (TalkMode) {
        case TALK_NONE: break;
        case TALK_SAY:
        case TALK_WHISPER:
        case TALK_YELL:
        // Sent without an echo, unlike NPC and private talk below.
        case TALK_GAMEMASTER_BROADCAST: SendTalk(TalkMode, Text.c_str()); break;
        case TALK_TO_NPC:
          Echo(TALK_TO_NPC, nullptr);
          SendTalk(TALK_TO_NPC, Text.c_str());
          break;
        case TALK_PRIVATE_MESSAGE:
        case TALK_GAMEMASTER_MESSAGE: {
          ORVEK_CHECK_TEXT(HasAddressee, "Addressee!=NULL", "", 0, "", 0);
          const TCreature* Player = Echo(TalkMode, Name.c_str());
          // Talk to oneself is echoed but not sent. The comparison ignores case, so "bob" and
          // "Bob" are the same player.
          if (CompareTextNoCase(Name.c_str(), Player->Name, INT32_MAX) != 0)
            SendPrivateTalk(TalkMode, Name.c_str(), Text.c_str());
          break;
        }
        case TALK_CHANNEL_CALL:
        case TALK_CHANNEL_MESSAGE:
        case TALK_GAMEMASTER_CHANNELCALL:
          ORVEK_CHECK_TEXT(ChannelID != -1, "ChannelID!=-1", "", 0, "", 0);
          SendChannelTalk(TalkMode, ChannelID, Text.c_str());
          break;
        default: throw TMyException(__FILE__, __LINE__, "unknown talk mode", "TalkMode", TalkMode, "", 0, "");
      }
    }
    Input->clear();
    if (TalkMode == TALK_PRIVATE_MESSAGE && HasAddressee) {
      // After private talk outside the partner's own tab, the prefix is written back so that the
      // next line goes to the same person: "*Bob* hi" leaves "*Bob* ". In a tab whose addressee is
      // already Bob it is not needed.
      const char* Partner = Buffer->getAddressee();
      if (Partner == nullptr || CompareTextNoCase(Partner, Name.c_str(), INT32_MAX) != 0) {
        const std::string Prefix = "*" + Name.substr(0, 29) + "* ";
        // The prefix adds three characters to the name, two stars and a blank: "*Bob* " has 6, the
        // name 3.
        ORVEK_CHECK_TEXT(Prefix.size() - 3 <= CHARACTER_NAME_LENGTH,
                         "Position<=static_cast<int>(CHARACTER_NAME_LENGTH)", "Position",
                         static_cast<int>(Prefix.size()), "", 0);
        Input->setText(Prefix.c_str());
      }
    }
  }
  ORVEK_CATCH("TalkMode", TalkMode, "ChannelID", ChannelID)
}

// ---------------------------------------------------------------------------
// Hotkeys.

void CConsoleWindow::executeHotkey(int Number, bool Repeated) {
  // ObjectType 0 marks a text hotkey, anything else an object to equip or use. The waiting times
  // apply to a held key only; a fresh press is carried out at once. LastUse is a reference to the
  // stored time, and a use that is turned down leaves it alone.
  ORVEK_TRY {
    THotkey& Hotkey = GetHotkey(GetActiveHotkeyPreset(), Number);
    int64_t& LastUse = GetHotkeyLastUseTime(Number);
    const int64_t Now = GetElapsedMilliseconds();
    if (Hotkey.ObjectType == 0) {
      // Held text that sends itself goes out at most once a second: after a use at 5000, a repeat
      // at 5600 is dropped and one at 6000 runs. Text without AutoSend just fills the input line.
      if (Hotkey.AutoSend && Repeated && Now < LastUse + 1000) return;
      Input->setText(Hotkey.Text);
      if (Hotkey.AutoSend) sendInput();
      LastUse = Now;
      return;
    }
    ORVEK_TRY {
      if (Hotkey.UseMode == HOTKEY_EQUIP) {
        if (Repeated && Now < LastUse + 100) return;
        // Nothing is sent when the inventory counts none of this object.
        if (TInventoryStorage::getInstance()->GetCount(Hotkey.ObjectType, Hotkey.ObjectData) == 0) return;
        SendEquipObject(Hotkey.ObjectType, Hotkey.ObjectData);
      } else if (!GetTypeFlag(Hotkey.ObjectType, USE_WITH_FLAG)) {
        if (Repeated && Now < LastUse + 100) return;
        SendUseObject(0xFFFF, 0, 0, Hotkey.ObjectType, Hotkey.ObjectData, 0);
      } else {
        // A held key also waits for the shared cooldown, less the latency, so that the request is
        // already under way when it ends: with an end at 10000 and a latency of 80, repeats pass
        // from 9920 on.
        if (Repeated && (Now < LastUse + 500 || Now < PlayerData.MultiUseCooldownEnd - GetLatency())) return;
        if (Hotkey.UseMode == HOTKEY_USE_ON_TARGET && AttackTarget != 0) {
          SendUseObjectOnCreature(0xFFFF, 0, 0, Hotkey.ObjectType, Hotkey.ObjectData, AttackTarget);
        } else if (Hotkey.UseMode == HOTKEY_USE_ON_YOURSELF) {
          SendUseObjectOnCreature(0xFFFF, 0, 0, Hotkey.ObjectType, Hotkey.ObjectData, GetPlayerID());
        } else {
          // Reached by the remaining use modes and by use on target while nothing is attacked. The
          // object is stored before the message is queued, so it is in place when the message is
          // handled.
          SetUsedObject(TObjectInstance(Hotkey.ObjectType, Hotkey.ObjectData), 0xFFFF, 0, 0, 0);
          GUIMessageQueue.PushMessage({MSG_START_USE_WITH, 0, 0});
        }
      }
      LastUse = Now;
    }
    ORVEK_CATCH("Hotkey.ObjectType", Hotkey.ObjectType, "Hotkey.ObjectData", Hotkey.ObjectData)
  }
  ORVEK_CATCH1(Number)
}

// The set is sorted, so presets follow in name order and wrap around: with A, B, C, C leads to A.
// An active name that is not in the set also leads to the first one. With a single preset nothing
// is set. At least one name must exist, as the first is read in any case.
void CConsoleWindow::selectNextHotkeyPreset() {
  ORVEK_TRY {
    const std::set<std::string> Names = GetHotkeyPresetNames();
    const std::string Active = GetActiveHotkeyPreset();
    auto Found = Names.find(Active);
    std::string Next = *Names.begin();
    if (Found != Names.end() && std::next(Found) != Names.end()) Next = *std::next(Found);
    if (Next != Active) SetActiveHotkeyPreset(Next, true);
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Chat logs.

bool CConsoleWindow::saveCurrentChannel() {
  // Returns true only once the log has been replaced; each failed file step before that returns
  // false. The log is named after the tab's uncut caption.
  ORVEK_TRY {
    CConsoleTab* Tab = TabWindow->CurrentTab;
    ORVEK_CHECK_TEXT(Tab != nullptr, "CurrentTab!=NULL", "", 0, "", 0);
    const char* Caption = Tab->getCaption();
    ORVEK_CHECK_TEXT(Caption != nullptr, "CurrentTab->getCaption()!=NULL", "", 0, "", 0);
    const std::string FileName = GetChatLogFileName(Caption);
    CTextBuffer* Buffer = getCurrentTextBuffer();
    ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer!=NULL", "", 0, "", 0);
    // The block in Latin-1: the header, then the lines as the buffer saves
    // them.
    std::string Block = "\nChannel " + std::string(Caption) + " saved at " + CalendarTime() + "\n";
    if (std::FILE* Lines = std::tmpfile()) {
      // The buffer saves itself to a FILE, so an unnamed temporary file carries its text into the
      // string; rewind is needed before reading it back.
      Buffer->save(Lines);
      std::rewind(Lines);
      char Chunk[4096];
      for (size_t Read; (Read = std::fread(Chunk, 1, sizeof Chunk, Lines)) > 0;) Block.append(Chunk, Read);
      std::fclose(Lines);
    } else {
      return false;
    }
    // The old log and the new block go into a new file that replaces it, so
    // a failed save leaves the old log whole.
    std::string Old;
    {
      std::ifstream In(FileName, std::ios::binary);
      if (In) Old.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    const std::string Temporary = GetSaveTemporaryPath(FileName);
    {
      std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
      if (!Out) return false;
      Out << Old << platform::window::Latin1ToUtf8(Block);
      Out.close();
      if (!Out) {
        // close flushes what is still buffered, so a full disk can show as late as this test. The
        // partial file is removed and the old log has not been touched.
        std::remove(Temporary.c_str());
        return false;
      }
    }
    if (!CommitSavedFile(Temporary, FileName)) return false;
    char Message[512];
    FormatText(Message, sizeof Message, "Channel %s appended to '%s'.", Caption, FileName.c_str());
    AddTextToConsole(0, Message, TALK_EVENT_NOTICE, nullptr, 0, -1, false);
    return true;
  }
  ORVEK_CATCH0()
}
