#include "sidepanel/ContextMenus.h"
#include "sidepanel/SideMenus.h"

#include <algorithm>
#include <cstring>

#include "chat/Buddies.h"
#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/DialogElements.h"
#include "gui/Help.h"
#include "platform/window/Clipboard.h"
#include "protocol/MessageQueue.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "protocol/Commands.h"
#include "protocol/GamePackets.h"
#include "protocol/MessagePayloads.h"
#include "shell/Status.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Creatures.h"
#include "world/Player.h"

namespace {

constexpr int MENU_FRAME_SKINS[8] = {254, 260, 255, 258, 259, 256, 261, 257};
constexpr int MENU_CENTRE_SKIN = 253;
constexpr int LENSHELP_FRAME_SKINS[8] = {57, 63, 58, 61, 62, 59, 64, 60};
constexpr int LENSHELP_CENTRE_SKIN = 65;

void CopyCut(char* Target, size_t Size, const char* Source) {
  if (Source == nullptr) Source = "";
  const size_t Length = std::min(std::strlen(Source), Size - 1);
  std::memcpy(Target, Source, Length);
  Target[Length] = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry.

CGUIContextMenuAction::CGUIContextMenuAction(const char* NewText, const char* NewShortcut, CGUIComponent* Menu,
                                             int EventID)
    : Target{Menu, EventID} {
  ORVEK_TRY {
    CopyCut(Text, sizeof Text, NewText);
    CopyCut(Shortcut, sizeof Shortcut, NewShortcut);
    const auto& Look = SkinProperties.ContextMenu;
    const int Font = Look.TextStyle.FontNumber;
    int EntryWidth = GetTextWidth(Font, Text) + Look.ShortcutSpacing + 2 * Look.Inset;
    if (Shortcut[0] != 0) EntryWidth += GetTextWidth(Font, Shortcut);
    setSize(EntryWidth, GetFontLineHeight(Font) + 2 * Look.Inset);
  }
  ORVEK_CATCH1(EventID)
}

void CGUIContextMenuAction::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const auto& Look = SkinProperties.ContextMenu;
    const int Font = Look.TextStyle.FontNumber;
    const int dx = MouseX - X, dy = MouseY - Y;
    if (dx >= 0 && dx <= Width - 1 && dy >= 0 && dy <= Height - 1)
      GetCurrentSurface()->FillRectangle(Surface, TRect{X, Y, Width, GetFontHeight(Font) + 2 * Look.Inset},
                                         Look.HighlightColor.Red, Look.HighlightColor.Green, Look.HighlightColor.Blue, 255);
    TTextStyle Left = Look.TextStyle;
    Left.Alignment = LEFT_ALIGN;
    PrintText(Surface, X + Look.Inset, Y + Look.Inset, Left, Text);
    if (Shortcut[0] != 0) {
      TTextStyle Right = Look.TextStyle;
      Right.Alignment = RIGHT_ALIGN;
      PrintText(Surface, X + Width - 3, Y + Look.Inset, Right, Shortcut);
    }
  }
  ORVEK_CATCH2(X, Y)
}

bool CGUIContextMenuAction::handleLeftButtonUp(int, int, int) {
  Target.fire();
  return true;
}

// ---------------------------------------------------------------------------
// Menu.

CGUIContextMenu::CGUIContextMenu() { allocateDrawingList(9); }

void CGUIContextMenu::addEntry(int EventID, const char* Text, const char* Shortcut) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "Text!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(std::strlen(Text) < 50, "strlen(Text)<50", "strlen(Text)", static_cast<int>(std::strlen(Text)),
                     "", 0);
    ORVEK_CHECK_TEXT(Shortcut == nullptr || std::strlen(Shortcut) < 20, "Shortcut==NULL || strlen(Shortcut)<20",
                     "strlen(Shortcut)", Shortcut != nullptr ? static_cast<int>(std::strlen(Shortcut)) : 0, "", 0);
    if (SeparatorPending && !NoEntryYet) {
      addSeparator();
      SeparatorPending = false;
    }
    auto* Entry = new CGUIContextMenuAction(Text, Shortcut, this, EventID);
    EntryWidth = std::max(EntryWidth, Entry->getWidth());
    addChildLast(Entry);
    NoEntryYet = false;
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

void CGUIContextMenu::addSeparator() {
  ORVEK_TRY {
    auto* Line = new CGUIDecorateLine(true);
    Line->setSize(50, SkinProperties.ContextMenu.SeparatorHeight);
    addChildLast(Line);
  }
  ORVEK_CATCH0()
}

void CGUIContextMenu::layoutEntries(int X, int Y, int MainWidth, int MainHeight) {
  ORVEK_TRY {
    int Sum = 0;
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->getNext()) {
      Child->setSize(EntryWidth, Child->getHeight());
      Child->setPosition(0, Sum);
      Sum += Child->getHeight();
    }
    if (FirstChild == nullptr) addEntry(0, "", nullptr);
    CGUIComponent* LastEntry = getLastChild();
    ORVEK_CHECK_TEXT(LastEntry != nullptr, "LastEntry!=NULL", "", 0, "", 0);
    const int Font = SkinProperties.ContextMenu.TextStyle.FontNumber;
    LastEntry->setSize(LastEntry->getWidth(), LastEntry->getHeight() + GetFontHeight(Font) - GetFontLineHeight(Font));
    const TRect& M = SkinProperties.ContextMenu.Margins;
    fitToChildrenWithMargins(M.x, M.y, M.width, M.height, true);
    updateDrawingList();
    int NewX = X, NewY = Y;
    if (NewX + Width >= MainWidth) NewX -= Width;
    if (NewY + Height >= MainHeight) NewY -= Height;
    setPosition(std::max(NewX, 0), std::max(NewY, 0));
  }
  ORVEK_CATCH2(X, Y)
}

void CGUIContextMenu::updateDrawingList() {
  ORVEK_TRY { SetFrameDrawingList(DrawingList.get(), Width, Height, MENU_FRAME_SKINS, MENU_CENTRE_SKIN); }
  ORVEK_CATCH0()
}

bool CGUIContextMenu::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    CGUIComposite::handleLeftButtonUp(X, Y, Modifiers);
    SetActionState(ACTIONSTATE_NONE);
    return true;
  }
  ORVEK_CATCH("x", X, "y", Y)
}

bool CGUIContextMenu::handleRightButtonUp(int, int, int) {
  SetActionState(ACTIONSTATE_NONE);
  return true;
}

void CGUIContextMenu::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == 27) SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(Key)
}

void CGUIContextMenu::handleEvent(int) { SetActionState(ACTIONSTATE_NONE); }

// ---------------------------------------------------------------------------
// Lens help.

CLenshelpWindow::CLenshelpWindow(const char* HelpText) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(HelpText != nullptr, "HelpText!=NULL", "", 0, "", 0);
    allocateDrawingList(9);
    auto* Rectangle = new CGUIFormatTextRectangle(HelpText);
    Text = Rectangle;
    addChildFirst(Rectangle);
    const auto& Look = SkinProperties.LenshelpWindow;
    const TRect& M = Look.Text;
    setSize(Look.TextLimit.width, Look.TextLimit.height);
    fitToChild(Rectangle, M.x, M.y, M.width, M.height, true);
    if (Rectangle->getFirstChild() != nullptr) Rectangle->fitToChildrenWithMargins(0, 0, 0, 0, false);
    fitToChild(Rectangle, M.x, M.y, M.width, M.height, true);
  }
  ORVEK_CATCH0()
}

void CLenshelpWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    const auto& Look = SkinProperties.LenshelpWindow;
    auto Step = [](int Value) {
      const int Rest = ((Value % 4) + 4) % 4;
      return Value + (3 - Rest + 4) % 4;
    };
    const int W = std::clamp(Step(NewWidth), Look.MinimumWidth, Look.TextLimit.width);
    const int H = std::clamp(Step(NewHeight), Look.MinimumHeight, Look.TextLimit.height);
    CGUIComponent::setSize(W, H);
    const TRect& M = Look.Text;
    if (Text != nullptr) setChildGeometry(Text, M.x, M.y, M.width, M.height);
    updateDrawingList();
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

int CLenshelpWindow::getMinimumWidth() { return SkinProperties.LenshelpWindow.MinimumWidth; }

int CLenshelpWindow::getMinimumHeight() { return SkinProperties.LenshelpWindow.MinimumHeight; }

void CLenshelpWindow::updateDrawingList() {
  ORVEK_TRY { SetFrameDrawingList(DrawingList.get(), Width, Height, LENSHELP_FRAME_SKINS, LENSHELP_CENTRE_SKIN); }
  ORVEK_CATCH0()
}

void PlacePopupInMainWindow(CGUIComponent* Popup) {
  ORVEK_TRY {
    if (Popup == nullptr) return;
    const int m = SkinProperties.PopupMargin;
    const int w = Popup->getWidth(), h = Popup->getHeight();
    const int MainW = MainWindowWidth, MainH = MainWindowHeight;
    const TRect A = HelpAnchor;
    // A coordinate of exactly 0 counts as the margin.
    auto Fits = [&](int& cx, int& cy) {
      if (cx == 0) cx = m;
      if (cy == 0) cy = m;
      return cx - m >= 0 && cy - m >= 0 && cx + w <= MainW - m && cy + h <= MainH - m;
    };
    const int Middle = std::min(std::max(A.y + A.height - h - m, m), MainH - h - m);
    const int Candidates[8][2] = {
        {A.x - w - m, A.y},          {A.x + A.width + m, A.y},          {A.x - w - m, A.y + A.height - h},
        {A.x + A.width + m, A.y + A.height - h}, {A.x - w - m, Middle}, {A.x + A.width + m, Middle},
        {A.x, A.y + A.height + m},   {A.x, A.y - h - m}};
    for (const auto& Candidate : Candidates) {
      int cx = Candidate[0], cy = Candidate[1];
      if (Fits(cx, cy)) {
        Popup->setPosition(cx, cy);
        Popup->setSize(w, h);
        return;
      }
    }
    const int newX = MouseX < MainW / 2 ? MainW - w - m : m;
    const int newY = m;
    ORVEK_CHECK_TEXT(newX >= 0, "newX>=0", "newX", newX, "", 0);
    ORVEK_CHECK_TEXT(newY >= 0, "newY>=0", "newY", newY, "", 0);
    Popup->setPosition(newX, newY);
    Popup->setSize(w, h);
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------
// Console line menu.

namespace {

// Entry ids keep one meaning across the menus.
enum : int {
  ENTRY_PASTE = 10200,
  ENTRY_CUT = 10201,
  ENTRY_DELETE = 10202,
  ENTRY_COPY = 10203,
  ENTRY_SELECT_ALL = 10206,
  ENTRY_ADD_BUDDY = 10030,
  ENTRY_INVITE = 10031,
  ENTRY_EXCLUDE = 10032,
  ENTRY_REPORT_NAME = 10039,
  ENTRY_REPORT_STATEMENT = 10040,
  ENTRY_REPORT_MESSAGE = 10042,
  ENTRY_EDIT_GUILD_MESSAGE = 10043,
  ENTRY_MESSAGE_TO = 10100,
  ENTRY_SERVER_MESSAGES = 10100,
  ENTRY_IGNORE = 10101,
  ENTRY_SAVE_WINDOW = 10102,
  ENTRY_CLOSE = 10103,
  ENTRY_CLEAR_WINDOW = 10105,
  ENTRY_COPY_NAME = 10204,
  ENTRY_COPY_MESSAGE = 10205,
  ENTRY_THANK_YOU = 10207,
};

constexpr int HELP_CHANNEL_ID = 7;
constexpr int WIRE_EVENT_MESSAGE = 41;
constexpr const char* THANK_YOU_TEXT = "Thank you for your feedback!";

}  // namespace

CConsoleContextMenu::CConsoleContextMenu(CGUITextWindow* _TextWindow, int _LineNumber, int X, int Y, int MainWidth,
                                         int MainHeight)
    : TextWindow(_TextWindow), LineNumber(_LineNumber) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_TextWindow != nullptr, "_TextWindow!=NULL", "", 0, "", 0);
    int Level = 0;
    if (const TTalkLine* Line = TextWindow->getTalkLine(LineNumber)) {
      HasLine = true;
      Level = Line->SpeakerLevel;
      Speaker = Line->Speaker;
      Text = Line->Text;
      StatementID = Line->StatementID;
      Mode = Line->Mode;
      ReportName = Line->hasType(TALKTYPE_REPORT_NAME);
      ReportStatement = Line->hasType(TALKTYPE_REPORT_STATEMENT);
    }
    CTextBuffer* Buffer = TextWindow->getTextBuffer();
    const TCreature* Player = GetCreature(GetPlayerID());
    const bool WithSpeaker = HasLine && !Speaker.empty();
    const bool OtherPlayer = WithSpeaker && Player != nullptr && Speaker != Player->Name && Level != 0 &&
                             StatementID != 0;
    int OwnChannel = -1;
    const bool HasOwnChannel = FindOwnPrivateChannel(&OwnChannel);
    const bool InOwnChannel = Buffer != nullptr && Buffer->isOwnChannel() && Buffer->isPrivateChatChannel();
    char Entry[100];
    if (OtherPlayer) {
      FormatText(Entry, sizeof Entry, "Message to %s", Speaker.c_str());
      addEntry(ENTRY_MESSAGE_TO, Entry, nullptr);
      if (InOwnChannel && HasOwnChannel) addEntry(ENTRY_EXCLUDE, "Exclude from private chat", nullptr);
      if (!InOwnChannel && HasOwnChannel) addEntry(ENTRY_INVITE, "Invite to private chat", nullptr);
      if (!TBuddyManager::getInstance().hasBuddyNamed(Speaker.c_str()))
        addEntry(ENTRY_ADD_BUDDY, "Add to VIP list", nullptr);
      FormatText(Entry, sizeof Entry, IsIgnored(TALK_NONE, Speaker.c_str()) ? "Unignore %s" : "Ignore %s",
                 Speaker.c_str());
      addEntry(ENTRY_IGNORE, Entry, nullptr);
      SeparatorPending = true;
    }
    addEntry(ENTRY_SELECT_ALL, "Select all", nullptr);
    if (TextWindow->hasSelection()) addEntry(ENTRY_COPY, "Copy", nullptr);
    if (HasLine) addEntry(ENTRY_COPY_MESSAGE, "Copy Message", nullptr);
    if (WithSpeaker) {
      SeparatorPending = true;
      if (ReportStatement) addEntry(ENTRY_REPORT_STATEMENT, "Report Statement", nullptr);
      if (ReportName) addEntry(ENTRY_REPORT_NAME, "Report Name", nullptr);
      SeparatorPending = true;
    }
    if (GameLoginValues.BugReportsAllowed && HasLine && Level == 0 && Buffer != nullptr &&
        (Buffer->getChannelID() == NPC_CHANNEL_ID || Buffer->isServerMessages())) {
      addEntry(ENTRY_REPORT_MESSAGE, "Report Message", nullptr);
      SeparatorPending = true;
    }
    if (Buffer != nullptr && Buffer->getChannelID() == HELP_CHANNEL_ID && HasLine && StatementID != 0) {
      addEntry(ENTRY_THANK_YOU, "Thank You!", nullptr);
      SeparatorPending = true;
    }
    if (WithSpeaker) addEntry(ENTRY_COPY_NAME, "Copy Name", nullptr);
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH("_LineNumber", _LineNumber, "", 0)
}

void CConsoleContextMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID == ENTRY_SELECT_ALL) {
      TextWindow->selectAll();
      return;
    }
    if (EventID == ENTRY_COPY) {
      if (const char* Selected = TextWindow->getSelectedText()) CopyStringToClipboard(Selected);
      return;
    }
    if (!HasLine) return;
    const char* Name = Speaker.c_str();
    switch (EventID) {
      case ENTRY_MESSAGE_TO: SendOpenPrivateChannel(Name); break;
      case ENTRY_IGNORE: {
        char Message[200];
        if (IsIgnored(TALK_NONE, Name)) {
          RemoveFromIgnoreList(Name);
          FormatText(Message, sizeof Message, "You are no longer ignoring player %s.", Name);
        } else {
          // A name the ignore list holds (white-listed, so not ignored now)
          // keeps its permanent mark.
          AddToIgnoreList(Name, IsIgnoredPermanently(Name));
          FormatText(Message, sizeof Message, "You are now ignoring player %s.", Name);
        }
        AddTextToConsole(0, Message, TALK_STATUS_MESSAGE, nullptr, 0, 0, false);
        break;
      }
      case ENTRY_INVITE:
      case ENTRY_EXCLUDE: {
        int Channel = -1;
        FindOwnPrivateChannel(&Channel);
        if (Channel < 0) break;
        if (EventID == ENTRY_INVITE)
          SendInviteToChannel(Name, Channel);
        else
          SendExcludeFromChannel(Name, Channel);
        break;
      }
      case ENTRY_ADD_BUDDY: SendAddBuddy(Name); break;
      case ENTRY_COPY_NAME: CopyStringToClipboard(Name); break;
      case ENTRY_COPY_MESSAGE: {
        std::vector<char> Copy(Text.begin(), Text.end());
        Copy.push_back(0);
        if (Mode == TALK_FROM_NPC) RemoveBraces(Copy.data());
        CopyStringToClipboard(Copy.data());
        break;
      }
      case ENTRY_REPORT_NAME:
      case ENTRY_REPORT_STATEMENT: {
        if (!(EventID == ENTRY_REPORT_NAME ? ReportName : ReportStatement)) break;
        auto* Report = new TReportData;
        Report->Name = Speaker;
        if (EventID == ENTRY_REPORT_STATEMENT) Report->StatementId = StatementID;
        GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 0, MessageWord(Report)});
        break;
      }
      case ENTRY_REPORT_MESSAGE: {
        auto* Record = new TBugReportText{Speaker, Text};
        GUIMessageQueue.PushMessage({MSG_BUG_REPORT_DIALOG, 0, MessageWord(Record)});
        break;
      }
      case ENTRY_THANK_YOU: {
        if (StatementID == 0) break;
        SendThankYou(StatementID);
        const int TalkMode = MapReceivedTalkMode(false, WIRE_EVENT_MESSAGE);
        SetMessageTalkbox(TalkMode, THANK_YOU_TEXT);
        AddTextToConsole(0, THANK_YOU_TEXT, TalkMode, nullptr, 0, -1, false);
        break;
      }
      default: break;
    }
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Console tab menu.

CConsoleTabContextMenu::CConsoleTabContextMenu(CConsoleWindow* _ConsoleWindow, int X, int Y, int MainWidth,
                                               int MainHeight)
    : ConsoleWindow(_ConsoleWindow) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_ConsoleWindow != nullptr, "_ConsoleWindow!=NULL", "", 0, "", 0);
    CTextBuffer* Buffer = ConsoleWindow->getCurrentTextBuffer();
    ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer!=NULL", "", 0, "", 0);
    const bool ChannelTab = !Buffer->isDefault() && !Buffer->isServerMessages();
    const int Id = Buffer->getChannelID();
    const bool Guild = In(Id, FIRST_GUILD_CHANNEL_ID, LAST_GUILD_CHANNEL_ID);
    if (ChannelTab && Buffer->isOwnChannel() && (In(Id, 10, 9999) || Guild)) {
      addEntry(ENTRY_INVITE, "Invite player", nullptr);
      addEntry(ENTRY_EXCLUDE, "Exclude player", nullptr);
      SeparatorPending = true;
    }
    if (ChannelTab && Buffer->isOwnChannel() && Guild) {
      addEntry(ENTRY_EDIT_GUILD_MESSAGE, "Edit guild message", nullptr);
      SeparatorPending = true;
    }
    if (ChannelTab) {
      addEntry(ENTRY_CLOSE, "Close", nullptr);
      ShowServerMessages = !ConsoleWindow->areServerMessagesShown();
      addEntry(ENTRY_SERVER_MESSAGES, ShowServerMessages ? "Show server messages" : "Hide server messages", nullptr);
      SeparatorPending = true;
    }
    addEntry(ENTRY_SAVE_WINDOW, "Save Window", nullptr);
    addEntry(ENTRY_CLEAR_WINDOW, "Clear Window", nullptr);
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH2(X, Y)
}

void CConsoleTabContextMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case ENTRY_CLOSE: ConsoleWindow->closeCurrentTab(); break;
      case ENTRY_INVITE:
        GUIMessageQueue.PushMessage(
            {MSG_INVITE_TO_CHANNEL_DIALOG, ConsoleWindow->getCurrentTextBuffer()->getChannelID(), 0});
        break;
      case ENTRY_EXCLUDE:
        GUIMessageQueue.PushMessage(
            {MSG_EXCLUDE_FROM_CHANNEL_DIALOG, ConsoleWindow->getCurrentTextBuffer()->getChannelID(), 0});
        break;
      case ENTRY_SERVER_MESSAGES: ConsoleWindow->toggleServerMessages(ShowServerMessages); break;
      case ENTRY_SAVE_WINDOW: ConsoleWindow->saveCurrentChannel(); break;
      case ENTRY_CLEAR_WINDOW: {
        CTextBuffer* Buffer = ConsoleWindow->getCurrentTextBuffer();
        ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer != NULL", "", 0, "", 0);
        ClearTextBuffer(Buffer);
        break;
      }
      case ENTRY_EDIT_GUILD_MESSAGE: SendEditGuildMessage(); break;
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    }
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Edit field menu.

CEditContextMenu::CEditContextMenu(CGUIEdit* _Edit, int X, int Y, int MainWidth, int MainHeight) : Edit(_Edit) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_Edit != nullptr, "_Edit!=NULL", "", 0, "", 0);
    const bool Selection = Edit->hasSelection();
    const bool Writable = !Edit->ReadOnly;
    if (Selection && Writable) addEntry(ENTRY_CUT, "Cut", nullptr);
    if (Selection) addEntry(ENTRY_COPY, "Copy", nullptr);
    if (Writable && platform::window::ClipboardHoldsText()) addEntry(ENTRY_PASTE, "Paste", nullptr);
    SeparatorPending = true;
    if (Selection && Writable) {
      addEntry(ENTRY_DELETE, "Delete", nullptr);
      SeparatorPending = true;
    }
    addEntry(ENTRY_SELECT_ALL, "Select All", nullptr);
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH2(X, Y)
}

void CEditContextMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case ENTRY_COPY: Edit->handleEvent(16); break;
      case ENTRY_CUT: Edit->handleEvent(17); break;
      case ENTRY_PASTE: Edit->handleEvent(18); break;
      case ENTRY_DELETE: Edit->handleEvent(19); break;
      case ENTRY_SELECT_ALL: Edit->handleEvent(20); break;
      default: throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    }
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Makers.

namespace {

TMenuStandIn StandIn;

CGUIComponent* Made(const char* Menu) { return StandIn ? StandIn(Menu) : nullptr; }

}  // namespace

void SetContextMenuStandIn(TMenuStandIn Maker) { StandIn = std::move(Maker); }

CGUIComponent* NewObjectContextMenu(int, int, int, int) { return Made("NewObjectContextMenu"); }
CGUIComponent* NewAttackContextMenu(intptr_t, int, int, int, int) { return Made("NewAttackContextMenu"); }
CGUIComponent* NewBuddylistContextMenu(intptr_t Entry, int MouseX, int MouseY, int Width, int Height) {
  return new CBuddylistContextMenu(static_cast<uint32_t>(Entry), MouseX, MouseY, Width, Height);
}
CGUIComponent* NewConsoleContextMenu(intptr_t Line, int MouseX, int MouseY, int Width, int Height) {
  CConsoleWindow* Console = MainWindow != nullptr ? MainWindow->ConsoleWindow : nullptr;
  if (Console == nullptr) return nullptr;
  return new CConsoleContextMenu(Console->CurrentConsole->TextWindow, static_cast<int>(Line), MouseX, MouseY, Width,
                                 Height);
}

CGUIComponent* NewConsoleTabContextMenu(int MouseX, int MouseY, int Width, int Height) {
  CConsoleWindow* Console = MainWindow != nullptr ? MainWindow->ConsoleWindow : nullptr;
  if (Console == nullptr) return nullptr;
  return new CConsoleTabContextMenu(Console, MouseX, MouseY, Width, Height);
}
CGUIComponent* NewEditContextMenu(intptr_t EditField, int MouseX, int MouseY, int Width, int Height) {
  return new CEditContextMenu(MessagePointer<CGUIEdit>(EditField), MouseX, MouseY, Width, Height);
}
CGUIComponent* NewAutomapContextMenu(TAutomapContextData* Data, int MouseX, int MouseY, int Width, int Height) {
  return new CAutomapContextMenu(Data, MouseX, MouseY, Width, Height);
}
CGUIComponent* NewSkillsContextMenu(intptr_t SkillsWindow, int MouseX, int MouseY, int Width, int Height) {
  return new CSkillsContextMenu(reinterpret_cast<CSkillsWindow*>(SkillsWindow), MouseX, MouseY, Width, Height);
}
CGUIComponent* NewWaresListContextMenu(bool Buy, int MouseX, int MouseY, int Width, int Height) {
  return new CWaresListContextMenu(Buy, MouseX, MouseY, Width, Height);
}

CGUIComponent* NewLenshelpWindow(const char* Text) { return new CLenshelpWindow(Text); }
