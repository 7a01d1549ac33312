/*
 * Builds the right-click popup menus and carries out the entry the user picks, and also builds and
 * places the lens help popup. A menu's constructor reads the current state, adds entries through
 * addEntry and finishes with layoutEntries, which sizes the menu and keeps it in the main window.
 * A left click travels from the menu to the entry, which fires its event id at the menu;
 * handleEvent then sends a protocol command, queues a dialog message or changes local state, and
 * the action state goes back to none. The menus copy what was clicked when they are built, so a
 * later action does not depend on the click state still being there. The New... functions at the
 * end create the windows, and several return null when there is nothing left to act on.
 */
#include "sidepanel/ContextMenus.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "chat/Buddies.h"
#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Clipboard.h"
#include "gui/DialogElements.h"
#include "gui/Help.h"
#include "gui/ScreenHooks.h"
#include "platform/window/Clipboard.h"
#include "protocol/Commands.h"
#include "protocol/GamePackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/TalkModes.h"
#include "sidepanel/ContentWindowsSkills.h"
#include "sidepanel/SideMenus.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"
#include "world/Creatures.h"
#include "world/Map.h"
#include "world/Objects.h"
#include "world/Player.h"
#include "world/tcontainerview.h"

namespace {

// The eight frame pieces and the centre make up the nine slots reserved by allocateDrawingList(9).
// SetFrameDrawingList takes the pieces by position, so the unsorted order matters.
constexpr int MENU_FRAME_SKINS[8] = {254, 260, 255, 258, 259, 256, 261, 257};
constexpr int MENU_CENTRE_SKIN = 253;
constexpr int LENSHELP_FRAME_SKINS[8] = {57, 63, 58, 61, 62, 59, 64, 60};
constexpr int LENSHELP_CENTRE_SKIN = 65;

// Copies at most Size - 1 characters and always terminates Target; a null Source gives an empty
// string. Size must be at least 1, because Size - 1 is unsigned and would wrap at 0. With Size 20,
// a source of 25 characters keeps its first 19.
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
  // The texts are stored first, so that the widths are measured on the strings as they will be
  // drawn, after any cut. The shortcut spacing is reserved even without a shortcut. This is only
  // the entry's own width; layoutEntries later widens it to that of the widest entry.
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

// The highlight follows the mouse directly, compared with the position being drawn, so no hover
// state is kept. The hover test uses the full Height, which includes the line spacing, while the
// filled bar is only the font height plus two insets high.
void CGUIContextMenuAction::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    const auto& Look = SkinProperties.ContextMenu;
    const int Font = Look.TextStyle.FontNumber;
    const int dx = MouseX - X, dy = MouseY - Y;
    if (dx >= 0 && dx <= Width - 1 && dy >= 0 && dy <= Height - 1)
      GetCurrentSurface()->FillRectangle(Surface, TRect{X, Y, Width, GetFontHeight(Font) + 2 * Look.Inset},
                                         Look.HighlightColor.Red, Look.HighlightColor.Green, Look.HighlightColor.Blue,
                                         255);
    TTextStyle Left = Look.TextStyle;
    Left.Alignment = LEFT_ALIGN;
    PrintText(Surface, X + Look.Inset, Y + Look.Inset, Left, Text);
    if (Shortcut[0] != 0) {
      TTextStyle Right = Look.TextStyle;
      Right.Alignment = RIGHT_ALIGN;
      // Since layoutEntries gives all entries the same Width, the right-aligned shortcuts line up
      // in one column, ending 3 pixels before the edge.
      PrintText(Surface, X + Width - 3, Y + Look.Inset, Right, Shortcut);
    }
  }
  ORVEK_CATCH2(X, Y)
}

// Only fires the event. Ending the menu is left to CGUIContextMenu::handleLeftButtonUp, which
// passed the click down to this entry.
bool CGUIContextMenuAction::handleLeftButtonUp(int, int, int) {
  Target.fire();
  return true;
}

// ---------------------------------------------------------------------------
// Menu.

CGUIContextMenu::CGUIContextMenu() { allocateDrawingList(9); }

// Text must be shorter than 50 characters and Shortcut shorter than 20, or null for none.
// EntryWidth grows to the widest entry so far and is applied to all of them in layoutEntries, so
// entries have to be added before that call.
void CGUIContextMenu::addEntry(int EventID, const char* Text, const char* Shortcut) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "Text!=NULL", "", 0, "", 0);
    ORVEK_CHECK_TEXT(std::strlen(Text) < 50, "strlen(Text)<50", "strlen(Text)", static_cast<int>(std::strlen(Text)), "",
                     0);
    ORVEK_CHECK_TEXT(Shortcut == nullptr || std::strlen(Shortcut) < 20, "Shortcut==NULL || strlen(Shortcut)<20",
                     "strlen(Shortcut)", Shortcut != nullptr ? static_cast<int>(std::strlen(Shortcut)) : 0, "", 0);
    if (SeparatorPending && !NoEntryYet) {
      // A separator is drawn only once another entry follows it. Menus can therefore raise
      // SeparatorPending after every group, even an empty one, without getting doubled lines or a
      // line at the top or bottom. A flag raised before the first entry is not cleared by it and
      // takes effect before the second.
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

// The width of 50 is provisional; layoutEntries replaces it with EntryWidth.
void CGUIContextMenu::addSeparator() {
  ORVEK_TRY {
    auto* Line = new CGUIDecorateLine(true);
    Line->setSize(50, SkinProperties.ContextMenu.SeparatorHeight);
    addChildLast(Line);
  }
  ORVEK_CATCH0()
}

// Call this once, after the last addEntry: the final child loses its line spacing here, and a
// second call would trim it again. A menu without entries gets one blank entry, so that there is a
// last child to trim. If the menu would reach the right or bottom border it opens to the other
// side of the point: with X 700, Width 150 and MainWidth 800, 850 is too far, so it goes to 550. A
// negative result becomes 0.
void CGUIContextMenu::layoutEntries(int X, int Y, int MainWidth, int MainHeight) {
  ORVEK_TRY {
    int Sum = 0;
    for (CGUIComponent* Child = FirstChild; Child != nullptr; Child = Child->getNext()) {
      // Separators are children too, so they are stretched and stacked along with the entries.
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

// The frame is built for the present Width and Height, so it has to be redone after the size
// changes, as layoutEntries does once the margins are fitted.
void CGUIContextMenu::updateDrawingList() {
  ORVEK_TRY { SetFrameDrawingList(DrawingList.get(), Width, Height, MENU_FRAME_SKINS, MENU_CENTRE_SKIN); }
  ORVEK_CATCH0()
}

// The children get the click first, so the entry's event is handled before the action state ends.
// A release on a separator or the margin fires nothing but still ends it. An action state set
// directly inside handleEvent would be overwritten here.
bool CGUIContextMenu::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    CGUIComposite::handleLeftButtonUp(X, Y, Modifiers);
    SetActionState(ACTIONSTATE_NONE);
    return true;
  }
  ORVEK_CATCH("x", X, "y", Y)
}

// A right click on the menu dismisses it without firing an entry.
bool CGUIContextMenu::handleRightButtonUp(int, int, int) {
  SetActionState(ACTIONSTATE_NONE);
  return true;
}

void CGUIContextMenu::handleKey(int Key) {
  ORVEK_TRY {
    if (Key == GUIKEY_ESCAPE) SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(Key)
}

// The default only ends the action state. The object and attack menus call it after their own
// action; the console and edit menus leave that step to handleLeftButtonUp.
void CGUIContextMenu::handleEvent(int) { SetActionState(ACTIONSTATE_NONE); }

// ---------------------------------------------------------------------------
// Lens help.

CLenshelpWindow::CLenshelpWindow(const char* HelpText) {
  // Text is set before setSize, which positions the rectangle only if Text is known. The window
  // starts at its upper size limit and is fitted to the rectangle; then the rectangle shrinks to
  // its own children, if it has any, and the window is fitted once more to the smaller rectangle.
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

// Rounds both sizes up to the next value that leaves 3 when divided by 4, then clamps them: 100
// and 101 become 103, 103 stays, 104 becomes 107. The clamp comes last, so a limit holds even if
// it does not fit that step. The minimum must not exceed the limit, as std::clamp requires. Text
// may still be null while the window is being constructed.
void CLenshelpWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    const auto& Look = SkinProperties.LenshelpWindow;
    auto Step = [](int Value) {
      // In C++ the remainder of a negative number is negative or zero; adding 4 and reducing again
      // keeps Rest within 0 to 3. For -2 the first remainder is -2, Rest is 2 and the result is
      // -1.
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

// Puts the popup next to HelpAnchor, at the first candidate that keeps PopupMargin free on all
// four sides. If none fits, it goes to the top of the window on the side away from the mouse: with
// a window width of 800, a popup width of 200, a margin of 10 and the mouse at 100, x becomes 590.
// A popup too wide for that fallback fails the newX check. A null Popup is ignored.
void PlacePopupInMainWindow(CGUIComponent* Popup) {
  ORVEK_TRY {
    if (Popup == nullptr) return;
    const int m = SkinProperties.PopupMargin;
    const int w = Popup->getWidth(), h = Popup->getHeight();
    const int MainW = MainWindowWidth, MainH = MainWindowHeight;
    const TRect A = HelpAnchor;
    // A coordinate of exactly 0 counts as the margin.
    auto Fits = [&](int& cx, int& cy) {
      // The parameters are references, so the replaced value is also the one passed to
      // setPosition. With a margin of 10, a coordinate of 0 turns into 10 and can pass, while 5
      // stays 5 and fails.
      if (cx == 0) cx = m;
      if (cy == 0) cy = m;
      return cx - m >= 0 && cy - m >= 0 && cx + w <= MainW - m && cy + h <= MainH - m;
    };
    const int Middle = std::min(std::max(A.y + A.height - h - m, m), MainH - h - m);
    const int Candidates[8][2] = {{A.x - w - m, A.y},
                                  {A.x + A.width + m, A.y},
                                  {A.x - w - m, A.y + A.height - h},
                                  {A.x + A.width + m, A.y + A.height - h},
                                  {A.x - w - m, Middle},
                                  {A.x + A.width + m, Middle},
                                  {A.x, A.y + A.height + m},
                                  {A.x, A.y - h - m}};
    for (const auto& Candidate : Candidates) {
      // The order of the candidates is the order of preference: left then right with tops level,
      // left then right with bottoms level, left then right at a height clamped into the window,
      // then below and above. For an anchor at x 150 and width 50, a popup width of 200 and a
      // margin of 10, the first gives -60 and fails; the second gives 210 and is taken if the rest
      // fits.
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
  // Shares its number with ENTRY_MESSAGE_TO. The two belong to different menus, the tab menu and
  // the line menu, whose handlers are separate, so they do not collide.
  ENTRY_SERVER_MESSAGES = 10100,
  ENTRY_IGNORE = 10101,
  ENTRY_SAVE_WINDOW = 10102,
  ENTRY_CLOSE = 10103,
  ENTRY_CLEAR_WINDOW = 10105,
  ENTRY_COPY_NAME = 10204,
  ENTRY_COPY_MESSAGE = 10205,
  ENTRY_THANK_YOU = 10207,
};

// "Ignore" and "Unignore" of the console's and the creatures' menus.
void ToggleIgnoredPlayer(const char* Name) {
  char Message[200];
  // The direction is decided by the list as it is at the click, not by the label made when the
  // menu was opened.
  if (IsIgnored(TALK_NONE, Name)) {
    RemoveFromIgnoreList(Name);
    FormatText(Message, sizeof Message, "You are no longer ignoring player %s.", Name);
  } else {
    // A name the ignore list holds (white-listed, so not ignored now) keeps
    // its permanent mark.
    AddToIgnoreList(Name, IsIgnoredPermanently(Name));
    FormatText(Message, sizeof Message, "You are now ignoring player %s.", Name);
  }
  // The confirmation is a status message written to the console here, with no speaker.
  AddTextToConsole(0, Message, TALK_STATUS_MESSAGE, nullptr, 0, 0, false);
}

constexpr int HELP_CHANNEL_ID = 7;
constexpr int WIRE_EVENT_MESSAGE = 41;
constexpr const char* THANK_YOU_TEXT = "Thank you for your feedback!";

}  // namespace

// Copies the clicked line's data into members, so the actions still refer to that line if it
// leaves the window while the menu is open. TextWindow is kept as a pointer and has to outlive the
// menu. A LineNumber without a line leaves HasLine false, and the menu then offers just "Select
// all" and, with a selection, "Copy".
CConsoleContextMenu::CConsoleContextMenu(CGUITextWindow* _TextWindow, int _LineNumber, int X, int Y, int MainWidth,
                                         int MainHeight)
    : TextWindow(_TextWindow), LineNumber(_LineNumber) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_TextWindow != nullptr, "_TextWindow!=NULL", "", 0, "", 0);
    int Level = 0;
    if (const TTalkLine* Line = TextWindow->getTalkLine(LineNumber)) {
      // HasLine separates "no line clicked" from a line with an empty speaker, which still offers
      // "Copy Message" but no entries about a person.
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
    const bool OtherPlayer =
        WithSpeaker && Player != nullptr && Speaker != Player->Name && Level != 0 && StatementID != 0;
    int OwnChannel = -1;
    const bool HasOwnChannel = FindOwnPrivateChannel(&OwnChannel);
    const bool InOwnChannel = Buffer != nullptr && Buffer->isOwnChannel() && Buffer->isPrivateChatChannel();
    char Entry[100];
    if (OtherPlayer) {
      // Reached only for a speaker other than the player, with a nonzero level and a statement id.
      // The text is not shortened before addEntry, which wants fewer than 50 characters: "Message
      // to " takes 11, leaving at most 38 for the name.
      FormatText(Entry, sizeof Entry, "Message to %s", Speaker.c_str());
      addEntry(ENTRY_MESSAGE_TO, Entry, nullptr);
      // Both entries need an own private channel. While that kind of channel is the one being
      // viewed the speaker can be excluded from it; from any other tab the speaker can be invited.
      if (InOwnChannel && HasOwnChannel) addEntry(ENTRY_EXCLUDE, "Exclude from private chat", nullptr);
      if (!InOwnChannel && HasOwnChannel) addEntry(ENTRY_INVITE, "Invite to private chat", nullptr);
      // Buddies are looked up by name, as the line carries no creature id.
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
      // Raised before and after the report entries to set them apart. If neither is offered, the
      // two requests merge into a single line before the next entry, which exists in any case
      // because a line with a speaker ends with "Copy Name".
      SeparatorPending = true;
      if (ReportStatement) addEntry(ENTRY_REPORT_STATEMENT, "Report Statement", nullptr);
      if (ReportName) addEntry(ENTRY_REPORT_NAME, "Report Name", nullptr);
      SeparatorPending = true;
    }
    if (GameLoginValues.BugReportsAllowed && HasLine && Level == 0 && Buffer != nullptr &&
        (Buffer->getChannelID() == NPC_CHANNEL_ID || Buffer->isServerMessages())) {
      // Meant for lines of speaker level 0 in the NPC channel or the server messages, and only if
      // the login data permits bug reports.
      addEntry(ENTRY_REPORT_MESSAGE, "Report Message", nullptr);
      SeparatorPending = true;
    }
    if (Buffer != nullptr && Buffer->getChannelID() == HELP_CHANNEL_ID && HasLine && StatementID != 0) {
      // The thanks refer to a statement id, so a line whose id is 0 does not offer them.
      addEntry(ENTRY_THANK_YOU, "Thank You!", nullptr);
      SeparatorPending = true;
    }
    if (WithSpeaker) addEntry(ENTRY_COPY_NAME, "Copy Name", nullptr);
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH("_LineNumber", _LineNumber, "", 0)
}

// "Select all" and "Copy" concern the whole window and are handled before the HasLine test; the
// remaining actions need the copied line. An unknown event is ignored here, whereas the tab and
// edit menus throw.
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
      case ENTRY_IGNORE: ToggleIgnoredPlayer(Name); break;
      case ENTRY_INVITE:
      case ENTRY_EXCLUDE: {
        // Looked up again, because the own channel may have been closed since the menu was built.
        // Channel stays -1 if none is found, and nothing is sent.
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
        // RemoveBraces edits its text in place, so it gets a writable, zero-terminated copy and
        // the member Text stays as it was. Only NPC lines are stripped; in a player's line braces
        // are ordinary characters and are copied too.
        std::vector<char> Copy(Text.begin(), Text.end());
        Copy.push_back(0);
        if (Mode == TALK_FROM_NPC) RemoveBraces(Copy.data());
        CopyStringToClipboard(Copy.data());
        break;
      }
      case ENTRY_REPORT_NAME:
      case ENTRY_REPORT_STATEMENT: {
        // The same flags that decided whether the entry is shown are tested again, so an event
        // without its entry does nothing.
        if (!(EventID == ENTRY_REPORT_NAME ? ReportName : ReportStatement)) break;
        // A statement report carries the statement id and its text, a name report only the name.
        // The report is allocated on the heap because the queued message holds just a pointer to
        // it and may be handled after this menu is gone.
        auto* Report = EventID == ENTRY_REPORT_STATEMENT ? new TReportData(StatementID, Name, Text.c_str())
                                                         : new TReportData(Name, false);
        GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 0, MessageWord(Report)});
        break;
      }
      case ENTRY_REPORT_MESSAGE: {
        // Heap-allocated for the same reason as the reports: only the pointer goes into the queue,
        // in the second data word.
        auto* Record = new TBugReportText{Speaker, Text};
        GUIMessageQueue.PushMessage({MSG_BUG_REPORT_DIALOG, 0, MessageWord(Record)});
        break;
      }
      case ENTRY_THANK_YOU: {
        if (StatementID == 0) break;
        SendThankYou(StatementID);
        // The wire number has to be mapped to the client's own talk mode first; the talkbox and
        // the console line then share the result.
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
  // Stores only the console window, not the buffer. The entries describe the tab that is current
  // now, while handleEvent asks again and acts on the tab that is current at the click. The
  // default and server message tabs get only "Save Window" and "Clear Window".
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_ConsoleWindow != nullptr, "_ConsoleWindow!=NULL", "", 0, "", 0);
    CTextBuffer* Buffer = ConsoleWindow->getCurrentTextBuffer();
    ORVEK_CHECK_TEXT(Buffer != nullptr, "TextBuffer!=NULL", "", 0, "", 0);
    const bool ChannelTab = !Buffer->isDefault() && !Buffer->isServerMessages();
    const int Id = Buffer->getChannelID();
    const bool Guild = In(Id, FIRST_GUILD_CHANNEL_ID, LAST_GUILD_CHANNEL_ID);
    if (ChannelTab && Buffer->isOwnChannel() && (In(Id, 10, 9999) || Guild)) {
      // Inviting and excluding need an own channel whose id lies in the 10 to 9999 range or the
      // guild range. The help channel, id 7, is in the first range in no case and so gets neither.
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
      // Holds the state to switch to, not the present one. If the messages are hidden now it is
      // true, the label says "Show" and handleEvent passes true on, so the action matches the
      // label the user read.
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
        // No name is known in this menu, so a dialog is opened to ask for the player; it receives
        // the channel id in the first data word.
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
  // Cut, paste and delete change the field and are left out when it is read-only. The clipboard is
  // checked when the menu opens, so "Paste" does not follow later changes. A selection in a
  // read-only field gives "Copy", a separator and "Select All"; with no selection and nothing to
  // paste, "Select All" stands alone without a separator. Edit is kept as a pointer and has to
  // outlive the menu.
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
      // The edit field does the work itself under its own event numbers, 16 to 20, which differ
      // from the menu's entry ids and must match what CGUIEdit::handleEvent expects.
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
// Object and attack menus.

namespace {

enum : int {
  EVENT_LOOK = 10001,
  EVENT_USE = 10002,
  EVENT_USE_WITH = 10003,
  EVENT_ATTACK = 10004,
  EVENT_STOP_ATTACK = 10005,
  EVENT_FOLLOW = 10006,
  EVENT_STOP_FOLLOW = 10007,
  EVENT_SET_OUTFIT = 10008,
  EVENT_MOUNT = 10009,
  EVENT_MOVE_UP = 10011,
  EVENT_OPEN = 10012,
  EVENT_OPEN_NEW_WINDOW = 10013,
  EVENT_TRADE_WITH = 10014,
  EVENT_ROTATE = 10015,
  EVENT_JOIN_AGGRESSION = 10016,
  EVENT_BROWSE_FIELD = 10017,
  EVENT_REPORT_COORDINATE = 10018,
  EVENT_WRAP = 10019,
  EVENT_UNWRAP = 10020,
  EVENT_PREY_DIALOG = 10021,
  EVENT_ADD_TO_VIP = 10030,
  EVENT_INVITE_TO_CHANNEL = 10031,
  EVENT_INVITE_TO_PARTY = 10033,
  EVENT_JOIN_PARTY = 10034,
  EVENT_LEAVE_PARTY = 10035,
  EVENT_REVOKE_INVITATION = 10036,
  EVENT_PASS_LEADERSHIP = 10037,
  EVENT_SHARE_EXPERIENCE = 10038,
  EVENT_REPORT_NAME = 10039,
  EVENT_REPORT_BOT = 10041,
  EVENT_MESSAGE_TO = 10100,
  EVENT_IGNORE = 10101,
  // The same number as ENTRY_COPY in the console and edit menus. The ids are told apart by the
  // menu that receives them, so handlers must not be merged on the number alone.
  EVENT_COPY_NAME = 10203,
};

constexpr int IN_FIGHT = 0x80;
// For an object in a container, y is this value plus the container id: y 66 means container 2.
// Subtracting it gives the id used for FindView and for opening.
constexpr int FIRST_CONTAINER_PLACE = 64;

// The shortcut hints show only without "ClassicControl".
const char* Hint(const char* Text) { return Settings.ClassicControl ? nullptr : Text; }

bool InFight() { return (PlayerData.ConditionFlags & IN_FIGHT) != 0; }

// A creature counts as no object here.
bool IsObject(const TObjectInstance& Object) { return Object.Type != 0 && Object.Type != CREATURE; }
// Type 0 and creatures are sorted out before GetObjectFlag is asked, and give false. As a result,
// !HasFlag is true for them, so a negated test alone does not prove there is an object.
bool HasFlag(const TObjectInstance& Object, int Flag) { return IsObject(Object) && GetObjectFlag(Object, Flag); }

bool InContainer(int x, int y) { return x == PLACE_OFF_MAP && y >= FIRST_CONTAINER_PLACE; }

// The record of a player character, or null.
const TCreature* PlayerRecord(uint32_t CreatureID) {
  // Null has two causes: the id belongs to a creature that is no player, or the player is not
  // known to GetCreature now.
  return CreatureID < FIRST_NONPLAYER_ID ? GetCreature(CreatureID) : nullptr;
}

// Format's "%s" (if any) becomes Name; the entry is cut to 49 characters.
void AddFormatted(CGUIContextMenu& Menu, int EventID, const char* Format, const char* Name) {
  // Name is inserted as plain text, so a percent sign in it has no effect. The cut keeps
  // addEntry's limit of fewer than 50 characters: "Revoke %s's Invitation" has 20 fixed
  // characters, so a name of 29 just fits and one of 30 loses the final "n". A format without "%s"
  // ignores Name.
  std::string Text = Format;
  const size_t At = Text.find("%s");
  if (At != std::string::npos) Text.replace(At, 2, Name);
  Text.resize(std::min<size_t>(Text.size(), 49));
  Menu.addEntry(EventID, Text.c_str(), nullptr);
}

// The party entries from the own shield and the creature's.
void AddPartyEntries(CGUIContextMenu& Menu, const TCreature& C) {
  const int Own = GetPlayerPartyFlag(), Other = C.PARTYFlag;
  const char* Name = C.Name;
  const auto Invite = [&] { AddFormatted(Menu, EVENT_INVITE_TO_PARTY, "Invite to Party", Name); };
  const auto Aggression = [&] { Menu.addEntry(EVENT_JOIN_AGGRESSION, "Join Aggression", nullptr); };
  // The entries depend on both flags together. For example, own 0 and other 1 offers joining, own
  // 1 and other 2 offers revoking, and own 4 and other 3 offers passing the leadership and joining
  // the aggression. Own 1 with any other value adds nothing.
  switch (Own) {
    case 0:
    case 2:
      if (Other == 1)
        AddFormatted(Menu, EVENT_JOIN_PARTY, "Join %s's Party", Name);
      else if (Other != 11)
        Invite();
      break;
    case 1:
      if (Other == 2) AddFormatted(Menu, EVENT_REVOKE_INVITATION, "Revoke %s's Invitation", Name);
      break;
    case 3:
    case 5:
    case 7:
    case 9:
      // This includes 11, unlike the first case, where 11 suppresses the invitation.
      if (Other >= 3) Aggression();
      break;
    case 4:
    case 6:
    case 8:
    case 10:
      if (Other == 2) {
        AddFormatted(Menu, EVENT_REVOKE_INVITATION, "Revoke %s's Invitation", Name);
      } else if (Other == 3 || Other == 5 || Other == 7 || Other == 9) {
        AddFormatted(Menu, EVENT_PASS_LEADERSHIP, "Pass Leadership to %s", Name);
        Aggression();
      } else if (Other == 11) {
        Aggression();
      } else if (Other == 0 || Other == 1) {
        Invite();
      } else {
        // What remains here is 4, 6, 8, 10 and any value not listed above, so an unknown flag of
        // the other creature gets both entries.
        Invite();
        Aggression();
      }
      break;
    default:
      // A shield the server names beyond the known ones offers nothing.
      break;
  }
}

// The entries for a creature other than the player; AttackHint on the first.
void AddCreatureEntries(CGUIContextMenu& Menu, uint32_t CreatureID, const char* AttackHint) {
  // The global targets decide between the start and stop labels. PerformCreatureAction keeps them
  // up to date, so the next menu shows the right one.
  if (CreatureID == AttackTarget)
    Menu.addEntry(EVENT_STOP_ATTACK, "Stop Attack", AttackHint);
  else
    Menu.addEntry(EVENT_ATTACK, "Attack", AttackHint);
  if (CreatureID == FollowTarget)
    Menu.addEntry(EVENT_STOP_FOLLOW, "Stop Follow", nullptr);
  else
    Menu.addEntry(EVENT_FOLLOW, "Follow", nullptr);
  Menu.SeparatorPending = true;
  // Everything in this block needs a player. Other creatures get the attack and follow entries, a
  // separator and "Copy Name".
  if (const TCreature* C = PlayerRecord(CreatureID)) {
    AddFormatted(Menu, EVENT_MESSAGE_TO, "Message to %s", C->Name);
    int Channel = -1;
    if (FindOwnPrivateChannel(&Channel)) Menu.addEntry(EVENT_INVITE_TO_CHANNEL, "Invite to private chat", nullptr);
    if (!TBuddyManager::getInstance().hasBuddyNamed(C->Name))
      Menu.addEntry(EVENT_ADD_TO_VIP, "Add to VIP list", nullptr);
    // Decided by name like the action itself, so label and effect agree unless the ignore list
    // changes while the menu is open.
    AddFormatted(Menu, EVENT_IGNORE, IsIgnored(0, C->Name) ? "Unignore %s" : "Ignore %s", C->Name);
    AddPartyEntries(Menu, *C);
    Menu.SeparatorPending = true;
    Menu.addEntry(EVENT_REPORT_NAME, "Report Name", nullptr);
    Menu.addEntry(EVENT_REPORT_BOT, "Report Bot/Macro", nullptr);
    Menu.SeparatorPending = true;
  }
  Menu.addEntry(EVENT_COPY_NAME, "Copy Name", nullptr);
}

void Post(int Type, intptr_t Data1 = 0, intptr_t Data2 = 0) { GUIMessageQueue.PushMessage({Type, Data1, Data2}); }

// The creature actions of both menus; false for another event.
bool PerformCreatureAction(int EventID, uint32_t CreatureID) {
  // Returns true if the event is one of its own, even when nothing could be done, and false only
  // for an unknown id, which the callers turn into an exception. The first switch handles what
  // needs just the id; the name-based events leave it by break and go on below. Testing the id
  // before the name means an unknown event is reported even if the creature has gone.
  const TCreature* C = GetCreature(CreatureID);
  const char* Name = C != nullptr ? C->Name : nullptr;
  switch (EventID) {
    case EVENT_ATTACK:
      // Attacking and following exclude each other, so setting one target clears the other, and
      // stopping clears both. The globals are updated at once, without waiting for an answer from
      // the server.
      AttackTarget = CreatureID;
      FollowTarget = 0;
      SendAttack(CreatureID);
      return true;
    case EVENT_STOP_ATTACK:
      AttackTarget = FollowTarget = 0;
      SendAttack(0);
      return true;
    case EVENT_FOLLOW:
      FollowTarget = CreatureID;
      AttackTarget = 0;
      SendFollow(CreatureID);
      return true;
    case EVENT_STOP_FOLLOW:
      AttackTarget = FollowTarget = 0;
      SendFollow(0);
      return true;
    case EVENT_JOIN_AGGRESSION: SendJoinAggression(CreatureID); return true;
    case EVENT_INVITE_TO_PARTY: SendInviteToParty(CreatureID); return true;
    case EVENT_JOIN_PARTY: SendJoinParty(CreatureID); return true;
    case EVENT_REVOKE_INVITATION: SendRevokePartyInvitation(CreatureID); return true;
    case EVENT_PASS_LEADERSHIP: SendPassPartyLeadership(CreatureID); return true;
    case EVENT_LEAVE_PARTY: SendLeaveParty(); return true;
    // Sends the opposite of the state at the click, which may have changed since the label was
    // made.
    case EVENT_SHARE_EXPERIENCE: SendShareExperience(!IsSharedExperienceActive()); return true;
    case EVENT_ADD_TO_VIP:
    case EVENT_INVITE_TO_CHANNEL:
    case EVENT_REPORT_NAME:
    case EVENT_REPORT_BOT:
    case EVENT_MESSAGE_TO:
    case EVENT_IGNORE:
    case EVENT_COPY_NAME: break;
    default: return false;
  }
  // The name-based actions; the creature may have gone meanwhile.
  if (Name == nullptr) return true;
  switch (EventID) {
    case EVENT_ADD_TO_VIP: SendAddBuddy(Name); break;
    case EVENT_INVITE_TO_CHANNEL: {
      int Channel = -1;
      // The channel may have been closed since the entry was added, so it is looked up again and
      // no invitation goes out without one.
      if (FindOwnPrivateChannel(&Channel) && Channel >= 0) SendInviteToChannel(Name, Channel);
      break;
    }
    case EVENT_REPORT_NAME:
    case EVENT_REPORT_BOT: {
      auto* Report = new TReportData(Name, EventID == EVENT_REPORT_BOT);
      Post(MSG_REPORT_DIALOG, 0, reinterpret_cast<intptr_t>(Report));
      break;
    }
    case EVENT_MESSAGE_TO: SendOpenPrivateChannel(Name); break;
    case EVENT_IGNORE: ToggleIgnoredPlayer(Name); break;
    case EVENT_COPY_NAME: CopyStringToClipboard(Name); break;
    default: break;
  }
  return true;
}

}  // namespace

// Takes a snapshot of the right-clicked objects and creature. The looked-at and the used object
// are kept separately, each with its own position and stack number, because they need not be the
// same. A looked-at object must exist; NewObjectContextMenu tests that before it creates the menu.
CObjectContextMenu::CObjectContextMenu(int X, int Y, int MainWidth, int MainHeight) {
  ORVEK_TRY {
    LookedObject = GetLookedObject(LookedObjectX, LookedObjectY, LookedObjectZ, LookedObjectRNum);
    UsedObject = GetUsedObject(UsedObjectX, UsedObjectY, UsedObjectZ, UsedObjectRNum);
    CreatureID = RightClickCreature;
    MountOnClick = !IsPlayerMounted();
    ORVEK_CHECK_TEXT(LookedObject.Type != 0, "LookedObject != 0", "x", X, "y", Y);

    addEntry(EVENT_LOOK, "Look", Hint("(Shift)"));
    const TObjectInstance& U = UsedObject;
    if (HasFlag(U, CONTAINER)) {
      // Only a container lying inside another container has a window to reuse, so only it gets
      // both choices. Elsewhere plain "Open" already means a new window, hence the other event id
      // under the same label.
      if (InContainer(UsedObjectX, UsedObjectY)) {
        addEntry(EVENT_OPEN, "Open", Hint("(Ctrl)"));
        addEntry(EVENT_OPEN_NEW_WINDOW, "Open in new window", nullptr);
      } else {
        addEntry(EVENT_OPEN_NEW_WINDOW, "Open", Hint("(Ctrl)"));
      }
    } else if (HasFlag(U, USEWITH)) {
      // One use entry at most is offered: a container is opened even if it also has USEWITH, and
      // plain "Use" is left for the other objects.
      addEntry(EVENT_USE_WITH, "Use with ...", Hint("(Ctrl)"));
    } else if (IsObject(U)) {
      addEntry(EVENT_USE, "Use", Hint("(Ctrl)"));
    }
    if (HasFlag(U, WRAPPABLE))
      addEntry(EVENT_WRAP, "Wrap", nullptr);
    else if (HasFlag(U, UNWRAPPABLE))
      addEntry(EVENT_UNWRAP, "Unwrap", nullptr);
    if (HasFlag(U, ROTATABLE)) addEntry(EVENT_ROTATE, "Rotate", nullptr);
    if (LookedObjectX != PLACE_OFF_MAP) {
      // Works on copies, since the members must stay in world coordinates for the browse and
      // report requests.
      int x = LookedObjectX, y = LookedObjectY, z = LookedObjectZ;
      WorldToWindow(x, y, z);
      // The order matters: the field is read only after the position is known to be inside the
      // window.
      if (IsInsideWindow(x, y, z) && HasFlag(GetFirstFieldObject(x, y, z), BANK))
        addEntry(EVENT_BROWSE_FIELD, "Browse Field", nullptr);
      if (GameLoginValues.BugReportsAllowed) addEntry(EVENT_REPORT_COORDINATE, "Report Coordinate", nullptr);
    }
    SeparatorPending = true;
    const TObjectInstance& L = LookedObject;
    if (L.Type != CREATURE && !HasFlag(L, UNMOVABLE) && HasFlag(L, TRADEABLE))
      addEntry(EVENT_TRADE_WITH, "Trade with ...", nullptr);
    // A container the server closed before the menu was built offers no
    // "Move up".
    if (InContainer(LookedObjectX, LookedObjectY)) {
      // A place of 66 asks for container view 2; a view without a parent has nowhere to move the
      // object up to.
      const TContainerView* View =
          TContainerViewManager::getInstance()->FindView(LookedObjectY - FIRST_CONTAINER_PLACE);
      if (View != nullptr && View->hasParent()) addEntry(EVENT_MOVE_UP, "Move up", nullptr);
    }

    if (CreatureID != 0 && CreatureID == GetPlayerID()) {
      addEntry(EVENT_SET_OUTFIT, "Set Outfit", nullptr);
      // MountOnClick is the state to ask for, the opposite of the one at opening, and is sent
      // unchanged by handleEvent, so label and request agree.
      addEntry(EVENT_MOUNT, MountOnClick ? "Mount" : "Dismount", nullptr);
      addEntry(EVENT_PREY_DIALOG, "Open Prey Dialog", nullptr);
      // Leaving the party and sharing experience are not offered during a fight; sharing is also
      // reserved for the party leader.
      if (IsPlayerInParty() && !InFight()) {
        if (IsPlayerPartyLeader())
          addEntry(EVENT_SHARE_EXPERIENCE,
                   IsSharedExperienceActive() ? "Disable Shared Experience" : "Enable Shared Experience", nullptr);
        addEntry(EVENT_LEAVE_PARTY, "Leave Party", nullptr);
      }
      SeparatorPending = true;
      addEntry(EVENT_COPY_NAME, "Copy Name", nullptr);
    } else if (CreatureID != 0) {
      // CreatureID 0 means that no creature was clicked, and the menu then ends with the object
      // entries.
      AddCreatureEntries(*this, CreatureID, Hint("(Alt)"));
    }
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH2(X, Y)
}

// Entries about the object are handled here and the rest goes to PerformCreatureAction. Afterwards
// the base class ends the action state; an unknown event throws before that point.
void CObjectContextMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    const TObjectInstance& U = UsedObject;
    switch (EventID) {
      case EVENT_LOOK:
        // Looking refers to the looked-at object, while using, rotating and wrapping refer to the
        // used one. Mixing the two sets would send a position that does not match the type.
        SendLookAtObject(LookedObjectX, LookedObjectY, LookedObjectZ, LookedObject.Type, LookedObjectRNum);
        break;
      case EVENT_USE: SendUseObject(UsedObjectX, UsedObjectY, UsedObjectZ, U.Type, UsedObjectRNum, 0); break;
      case EVENT_USE_WITH: Post(MSG_START_USE_WITH); break;
      case EVENT_SET_OUTFIT: SendRequestOutfit(); break;
      case EVENT_MOUNT: SendMount(MountOnClick); break;
      case EVENT_MOVE_UP: {
        ORVEK_CHECK_TEXT(LookedObjectX == PLACE_OFF_MAP, "LookedObjectX==0xFFFF", "Event", EventID, "", 0);
        ORVEK_CHECK_TEXT(LookedObject.Type != CREATURE, "LookedObject.Type!=CREATURE", "Event", EventID, "", 0);
        // A cumulative object moves as a whole stack, with Data as its count: Data 40 moves 40
        // pieces. For other objects Data is not taken as a count and 1 is sent.
        const int Count = HasFlag(LookedObject, CUMULATIVE) ? LookedObject.Data : 1;
        SendMoveObject(LookedObjectX, LookedObjectY, LookedObjectZ, LookedObject.Type, LookedObjectRNum, PLACE_OFF_MAP,
                       LookedObjectY, 254, Count);
        break;
      }
      case EVENT_OPEN:
        ORVEK_CHECK_TEXT(UsedObjectX == PLACE_OFF_MAP, "UsedObjectX==0xFFFF", "Event", EventID, "", 0);
        ORVEK_CHECK_TEXT(UsedObjectY >= FIRST_CONTAINER_PLACE, "UsedObjectY>=64", "Event", EventID, "", 0);
        // The last argument is the container id to open into. Taking the id of the container the
        // object lies in, such as 66 - 64 = 2, replaces the contents of that window.
        SendUseObject(PLACE_OFF_MAP, UsedObjectY, UsedObjectZ, U.Type, UsedObjectRNum,
                      UsedObjectY - FIRST_CONTAINER_PLACE);
        break;
      case EVENT_OPEN_NEW_WINDOW:
        // A free id instead of an existing one makes the container appear in a window of its own.
        SendUseObject(UsedObjectX, UsedObjectY, UsedObjectZ, U.Type, UsedObjectRNum,
                      TContainerViewManager::getInstance()->GetFreeID());
        break;
      case EVENT_TRADE_WITH: Post(MSG_START_TRADE_WITH); break;
      case EVENT_ROTATE: SendRotateObject(UsedObjectX, UsedObjectY, UsedObjectZ, U.Type, UsedObjectRNum); break;
      case EVENT_BROWSE_FIELD: SendBrowseField(LookedObjectX, LookedObjectY, LookedObjectZ); break;
      case EVENT_REPORT_COORDINATE:
        // The coordinate goes into the first data word, whereas the console menu puts its text
        // record for the same message type into the second. Both are bare pointers to different
        // types, so the words must not be swapped.
        Post(MSG_BUG_REPORT_DIALOG,
             reinterpret_cast<intptr_t>(new TCoordinate{LookedObjectX, LookedObjectY, LookedObjectZ}));
        break;
      case EVENT_WRAP:
      // One request serves both directions; the two events differ only in the label.
      case EVENT_UNWRAP: SendWrapObject(UsedObjectX, UsedObjectY, UsedObjectZ, U.Type, UsedObjectRNum); break;
      case EVENT_PREY_DIALOG: Post(MSG_PREY_DIALOG); break;
      default:
        if (!PerformCreatureAction(EventID, CreatureID))
          throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
        break;
    }
    CGUIContextMenu::handleEvent(EventID);
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// Offers the creature entries alone and without a shortcut hint. It keeps the id, not a pointer,
// so the creature can disappear while the menu is open.
CAttackContextMenu::CAttackContextMenu(uint32_t _CreatureID, int X, int Y, int MainWidth, int MainHeight)
    : CreatureID(_CreatureID) {
  ORVEK_TRY {
    AddCreatureEntries(*this, CreatureID, nullptr);
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH1(CreatureID)
}

// An unknown event throws before the base class is called. A creature that has gone counts as
// handled, so the menu still ends normally.
void CAttackContextMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    if (!PerformCreatureAction(EventID, CreatureID))
      throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
    CGUIContextMenu::handleEvent(EventID);
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Makers.

CGUIComponent* NewObjectContextMenu(int MouseX, int MouseY, int Width, int Height) {
  // Nothing stored to act on (the message came without a right click).
  int x = 0, y = 0, z = 0, StackPos = 0;
  // The coordinates are only there to satisfy the call; the constructor fetches them again for
  // itself.
  if (GetLookedObject(x, y, z, StackPos).Type == 0) return nullptr;
  return new CObjectContextMenu(MouseX, MouseY, Width, Height);
}
CGUIComponent* NewAttackContextMenu(intptr_t Creature, int MouseX, int MouseY, int Width, int Height) {
  // The creature may have left in the meantime.
  if (GetCreature(static_cast<uint32_t>(Creature)) == nullptr) return nullptr;
  return new CAttackContextMenu(static_cast<uint32_t>(Creature), MouseX, MouseY, Width, Height);
}
CGUIComponent* NewBuddylistContextMenu(intptr_t Entry, int MouseX, int MouseY, int Width, int Height) {
  return new CBuddylistContextMenu(static_cast<uint32_t>(Entry), MouseX, MouseY, Width, Height);
}
CGUIComponent* NewConsoleContextMenu(intptr_t Line, intptr_t Serial, int MouseX, int MouseY, int Width, int Height) {
  CConsoleWindow* Console = ScreenHooks.ConsoleWindow();
  if (Console == nullptr) return nullptr;
  // This is the text window of the current tab at this moment, which need not be the one that was
  // clicked; the serial comparison below settles that.
  CGUITextWindow* View = Console->CurrentConsole->TextWindow;
  // Between the click and now another tab may have come to the front, or
  // the line may have gone: the menu opens on the clicked line or not at
  // all. A click on no line (serial 0) gets the menu of no line.
  if (Serial == 0) return new CConsoleContextMenu(View, -1, MouseX, MouseY, Width, Height);
  // The line number alone is not enough, because by now it can stand for a different line. Number
  // and serial together identify the clicked one.
  const TTalkLine* Clicked = View->getTalkLine(static_cast<int>(Line));
  if (Clicked == nullptr || Clicked->Serial != static_cast<uint64_t>(Serial)) return nullptr;
  return new CConsoleContextMenu(View, static_cast<int>(Line), MouseX, MouseY, Width, Height);
}

CGUIComponent* NewConsoleTabContextMenu(int MouseX, int MouseY, int Width, int Height) {
  CConsoleWindow* Console = ScreenHooks.ConsoleWindow();
  if (Console == nullptr) return nullptr;
  return new CConsoleTabContextMenu(Console, MouseX, MouseY, Width, Height);
}
CGUIComponent* NewEditContextMenu(CGUIComponent* EditField, int MouseX, int MouseY, int Width, int Height) {
  // The cast gives null for a null pointer as well as for a component of another type, and both
  // mean no menu.
  auto* Edit = dynamic_cast<CGUIEdit*>(EditField);
  return Edit != nullptr ? new CEditContextMenu(Edit, MouseX, MouseY, Width, Height) : nullptr;
}
CGUIComponent* NewAutomapContextMenu(TAutomapContextData* Data, int MouseX, int MouseY, int Width, int Height) {
  return new CAutomapContextMenu(Data, MouseX, MouseY, Width, Height);
}
CGUIComponent* NewSkillsContextMenu(CGUIComponent* SkillsWindow, int MouseX, int MouseY, int Width, int Height) {
  // Same pattern as for the edit field: anything but a skills window gives no menu.
  auto* Skills = dynamic_cast<CSkillsWindow*>(SkillsWindow);
  return Skills != nullptr ? new CSkillsContextMenu(Skills, MouseX, MouseY, Width, Height) : nullptr;
}
CGUIComponent* NewWaresListContextMenu(bool Buy, int MouseX, int MouseY, int Width, int Height) {
  return new CWaresListContextMenu(Buy, MouseX, MouseY, Width, Height);
}

CGUIComponent* NewLenshelpWindow(const char* Text) { return new CLenshelpWindow(Text); }
